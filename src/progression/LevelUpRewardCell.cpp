/*
 * Fills one reward line with an icon and a localized description, both chosen by the reward's
 * type. Initialize keeps a copy of the reward, so the callback registered in Awake can write the
 * description again in the new number notation. OnDestroy drops the listeners, since that callback
 * captures the cell.
 */
#include "progression/LevelUpRewardCell.h"

#include "core/IntegerUtil.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "ui/Localize.h"
#include "ui/NotationRedraw.h"

namespace edgefall {

namespace {
const char* NameOf(RewardType type) {
    switch (type) {
    case RewardType::GOLD_UP:
        return "GOLD_UP";
    case RewardType::GOLD_BOX:
        return "GOLD_BOX";
    case RewardType::RUBY_UP:
        return "RUBY_UP";
    case RewardType::RUBY_BOX:
        return "RUBY_BOX";
    case RewardType::UNLOCK_WEAPON:
        return "UNLOCK_WEAPON";
    case RewardType::WEAPON_SLOT:
        return "WEAPON_SLOT";
    case RewardType::FIX_SPEED:
        return "FIX_SPEED";
    }
    // Reached only by a value outside the enumerators above, so the error text can still be built.
    return "?";
}

// The format comes in by value, so it can be filled in place and returned without touching the
// caller's string.
std::string WithAmount(std::string format, const BigInteger& amount) {
    FillFormat(format, IntegerUtil::ConvertToAbbreviation(amount));
    return format;
}
} // namespace

void LevelUpRewardCell::Awake() {
    RedrawOnNotationChange(this, [this] {
        // The notation can change before Initialize has run, when there is no reward to describe
        // yet.
        if (m_HasReward && m_Description)
            m_Description->text = GetRewardDescription(m_Reward.type, m_Reward.amount);
    });
}

void LevelUpRewardCell::OnDestroy() {
    EventManager::Instance().UnlistenAll(this);
}

void LevelUpRewardCell::Initialize(const LevelUpReward& reward) {
    m_Reward = reward;
    m_HasReward = true;
    InitIcon(reward.type);
    if (m_Description) m_Description->text = GetRewardDescription(reward.type, reward.amount);
}

void LevelUpRewardCell::InitIcon(RewardType rewardType) {
    if (!m_Icon) return;
    // There is no default case: a type not listed keeps the sprite the icon already had.
    switch (rewardType) {
    case RewardType::GOLD_UP:
    case RewardType::GOLD_BOX:
        m_Icon->sprite = m_GoldIcon;
        break;
    case RewardType::RUBY_UP:
    case RewardType::RUBY_BOX:
        m_Icon->sprite = m_RubyIcon;
        break;
    case RewardType::UNLOCK_WEAPON:
    case RewardType::WEAPON_SLOT:
        m_Icon->sprite = m_ArmoryIcon;
        break;
    case RewardType::FIX_SPEED:
        m_Icon->sprite = m_FixIcon;
        break;
    }
}

std::string LevelUpRewardCell::GetRewardDescription(RewardType rewardType, const BigInteger& amount) {
    switch (rewardType) {
    case RewardType::GOLD_BOX:
        return WithAmount(Localize("REWARD_GOLD_BOX"), amount);
    case RewardType::RUBY_BOX:
        return WithAmount(Localize("REWARD_RUBY_BOX"), amount);
    case RewardType::UNLOCK_WEAPON:
        return Localize("REWARD_UNLOCK_WEAPON");
    case RewardType::WEAPON_SLOT:
        return Localize("REWARD_WEAPON_SLOT");
    // GOLD_UP, RUBY_UP and FIX_SPEED have an icon above but no text here, so they too end in the
    // log line and an empty description.
    default:
        break;
    }
    Log::Error(std::string("잘못된 rewardType(") + NameOf(rewardType) + ")이 입력됨");
    return {};
}

} // namespace edgefall
