#pragma once
// Read-only snapshot of a Sword row (the two hit-effect columns are not carried).
#include "core/BigInteger.h"
#include "data/Entities.h"

#include <string>

namespace edgefall {

struct SwordInfo {
    SwordInfo() = default;
    explicit SwordInfo(const E_Sword& sword);

    int index = 0;
    std::string nameKey;
    std::string descKey;
    std::string icon;
    std::string prefab;
    std::string trailEffect;
    BigInteger damage;
    BigInteger goldPerAttack;
    float attackDelay = 0.f;
    float touchAttackDelay = 0.f;
    bool isDouble = false;
    BigInteger upgradePrice;
};

} // namespace edgefall
