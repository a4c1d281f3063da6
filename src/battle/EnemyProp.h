#pragma once
// The numbers of one enemy on the field.
#include "core/BigInteger.h"

namespace edgefall {

struct EnemyProp {
    BigInteger health = 100; // 0 means dead
    BigInteger maxHealth = 100;
    int level = 1;
    BigInteger rewardGold = 1; // base gold of its drops
    BigInteger rewardRuby = 1; // base ruby of its drops
};

} // namespace edgefall
