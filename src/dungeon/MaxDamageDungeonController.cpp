/*
 * Adds up the damage of a run and turns the total into a record and a reward. Damage events count
 * only while m_IsPlaying is set, which ShowView(true) does and Finish or ShowView(false) undoes.
 * SpawnDungeon has to run before that, since it clears the previous total. Finish works out the
 * reward, which then waits in m_RewardGold and m_RewardRuby until ReceiveRewards pays it.
 */
#include "dungeon/MaxDamageDungeonController.h"

#include "battle/EnemyController.h"
#include "core/EventIds.h"
#include "core/EventManager.h"
#include "core/RunStats.h"
#include "data/DatabaseManager.h"
#include "dungeon/MaxDamageDungeonResult.h"
#include "dungeon/MaxDamageDungeonResultView.h"
#include "dungeon/MaxDamageDungeonView.h"
#include "engine/Random.h"
#include "progression/CurrencyManager.h"

namespace edgefall {

void MaxDamageDungeonController::Awake() {
    EventManager::Instance().Listen(
        EventId::ADD_DAMAGE, this,
        [this](std::string_view id, const void*, const EventParam& p) { OnEvent(id, p); });
}

void MaxDamageDungeonController::OnDestroy() {
    // The listener registered in Awake captures this, so it must not outlive the component.
    EventManager::Instance().UnlistenAll(this);
}

void MaxDamageDungeonController::OnEvent(std::string_view eventId, const EventParam& param) {
    if (eventId != EventId::ADD_DAMAGE || !m_IsPlaying) return;
    if (const BigInteger* damage = param.AsBig()) UpdateAccumDamage(*damage);
}

void MaxDamageDungeonController::SpawnDungeon() {
    m_AccumDamage = BigInteger(0);
    if (m_DungeonView) {
        m_DungeonView->Initialize(DatabaseManager::Instance().maxDamageDungeonData().record());
        m_DungeonView->Show(true);
    }
    if (m_EnemyController) m_EnemyController->LoadMaxDamageEnemy();
}

void MaxDamageDungeonController::ShowView(bool value) {
    m_IsPlaying = value;
    if (m_DungeonView) m_DungeonView->Show(value);
    if (!value && m_ResultView) m_ResultView->Show(false);
}

void MaxDamageDungeonController::UpdateAccumDamage(const BigInteger& value) {
    m_AccumDamage += value;
    if (m_DungeonView) m_DungeonView->SetAccumText(m_AccumDamage);
}

void MaxDamageDungeonController::Finish() {
    m_IsPlaying = false;
    ++RunStats::Current().dungeonRuns;
    // The result must be worked out before the record is saved: afterwards the total could no
    // longer exceed the record, and the better reward would never be given.
    ShowResult();
    SaveResult();
}

void MaxDamageDungeonController::ShowResult() {
    auto& db = DatabaseManager::Instance();
    MaxDamageDungeonResult result;
    result.currMaxDamage = m_AccumDamage;
    result.prevMaxDamage = db.maxDamageDungeonData().record();
    const BigInteger& gold = db.userData().gold();
    // Only a total above the record counts as beating it; an equal one does not. Holding 5000
    // gold, a new record earns 500 and some ruby, any other run 50 and no ruby.
    if (m_AccumDamage > result.prevMaxDamage) {
        result.rewardGold = gold / BigInteger(10);
        result.rewardRuby = BigInteger(Random::Range(1, 4));
    } else {
        result.rewardGold = gold / BigInteger(100);
        result.rewardRuby = BigInteger(0);
    }
    m_RewardGold = result.rewardGold;
    m_RewardRuby = result.rewardRuby;
    if (m_ResultView) m_ResultView->ShowWithResult(result);
}

void MaxDamageDungeonController::SaveResult() {
    DungeonData& data = DatabaseManager::Instance().maxDamageDungeonData();
    if (m_AccumDamage > data.record()) data.record(m_AccumDamage);
}

void MaxDamageDungeonController::ReceiveRewards(bool withAds) {
    if (!withAds) {
        ApplyRewards(m_RewardGold, m_RewardRuby, 1);
        return;
    }
    // The doubled reward is paid only from the callback given to BuyItem; without a
    // CurrencyManager nothing is paid.
    if (CurrencyManager* currency = CurrencyManager::Instance())
        currency->BuyItem(PriceType::ADVERTISEMENT, BigInteger(0),
                          [this] { ApplyRewards(m_RewardGold, m_RewardRuby, 2); });
}

void MaxDamageDungeonController::ApplyRewards(const BigInteger& goldReward, const BigInteger& rubyReward,
                                              int gain) {
    const BigInteger g(gain);
    auto& events = EventManager::Instance();
    events.Broadcast(EventId::ADD_GOLD_WITH_SPREAD,
                     EventParam::MakeSpread(Vec3{}, goldReward * g, gain * 10));
    const BigInteger ruby = rubyReward * g;
    // Ruby passes its own amount as the last argument, so 3 doubled gives 6 for both, while gold
    // passes 10 or 20 whatever its amount.
    events.Broadcast(EventId::ADD_RUBY_WITH_SPREAD, EventParam::MakeSpread(Vec3{}, ruby, ruby.ToInt32()));
}

} // namespace edgefall
