#pragma once
// A reward of reaching a level.
#include "core/BigInteger.h"

namespace edgefall {

enum class RewardType {
    GOLD_UP = 0,
    GOLD_BOX = 1,
    RUBY_UP = 2,
    RUBY_BOX = 3,
    UNLOCK_WEAPON = 4,
    WEAPON_SLOT = 5,
    FIX_SPEED = 6,
};

struct LevelUpReward {
    RewardType type = RewardType::GOLD_UP;
    BigInteger amount;
};

} // namespace edgefall
