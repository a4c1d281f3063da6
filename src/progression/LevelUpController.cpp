/*
 * Fetches a level's rewards, hands them to the popup and keeps them for the receive calls.
 * ShowLevelUp has to come first, because both of those read the stored list and an empty one pays
 * nothing. The plain call pays at once, the advertisement one pays double from the purchase
 * callback, and payment leaves as broadcast events.
 */
#include "progression/LevelUpController.h"

#include "app/AnalyticsManager.h"
#include "core/EventIds.h"
#include "core/EventManager.h"
#include "data/DatabaseManager.h"
#include "progression/CurrencyManager.h"
#include "progression/LevelUpView.h"

namespace edgefall {

void LevelUpController::ShowLevelUp(int level) {
    m_LastLevel = level;
    m_Rewards = DatabaseManager::Instance().GetRewardAtLevel(level);
    if (m_LevelUpView) m_LevelUpView->ShowWithLevel(level, m_Rewards);
}

void LevelUpController::ReceiveRewards() {
    ApplyRewards(m_Rewards, 1);
}

void LevelUpController::ReceiveRewardsWithAds() {
    AnalyticsManager::Instance().Event("ads_levelup_reward");
    if (CurrencyManager* currency = CurrencyManager::Instance())
        currency->BuyItem(PriceType::ADVERTISEMENT, BigInteger(0), [this] { ApplyRewards(m_Rewards, 2); });
}

void LevelUpController::ApplyRewards(const std::vector<LevelUpReward>& rewards, int gain) {
    const BigInteger g(gain);
    for (const LevelUpReward& reward : rewards) {
        if (reward.amount.IsZero()) continue;
        // Gold passes 10 or 20 as the last spread value whatever the amount, while ruby passes its
        // multiplied amount: 5 rubies doubled pass 10. Other reward types are not paid here.
        if (reward.type == RewardType::GOLD_BOX) {
            EventManager::Instance().Broadcast(EventId::ADD_GOLD_WITH_SPREAD,
                                               EventParam::MakeSpread(Vec3{}, reward.amount * g, gain * 10));
        } else if (reward.type == RewardType::RUBY_BOX) {
            BigInteger amount = reward.amount * g;
            EventManager::Instance().Broadcast(EventId::ADD_RUBY_WITH_SPREAD,
                                               EventParam::MakeSpread(Vec3{}, amount, amount.ToInt32()));
        }
    }
}

} // namespace edgefall
