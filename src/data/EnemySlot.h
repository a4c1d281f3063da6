/*
 * Holds one slot in plain members; a default-made one is empty, with a null enemy row.
 */
#pragma once
// One saved battle-field slot.
#include "core/BigInteger.h"
#include "data/EnemyData.h"
#include "engine/Math.h"

namespace edgefall {

struct EnemySlot {
    bool isEmpty = true;
    EnemyData data;
    BigInteger health;
    BigInteger maxHealth;
    BigInteger rewardGold;
    BigInteger rewardRuby;
    Vec3 position;
};

} // namespace edgefall
