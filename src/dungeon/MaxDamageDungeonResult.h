#pragma once
// What one run of the max-damage dungeon came to, for the result window.
#include "core/BigInteger.h"

namespace edgefall {

struct MaxDamageDungeonResult {
    BigInteger currMaxDamage;
    BigInteger prevMaxDamage;
    BigInteger rewardGold;
    BigInteger rewardRuby;
};

} // namespace edgefall
