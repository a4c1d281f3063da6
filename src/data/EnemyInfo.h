#pragma once
// Snapshot of an Enemy row. The rewards are not in the row: they stay 0 until the enemy
// controller assigns those of the stage (or of a saved slot).
#include "core/BigInteger.h"
#include "data/Entities.h"

#include <string>

namespace edgefall {

struct EnemyInfo {
    EnemyInfo() = default;
    explicit EnemyInfo(const E_Enemy& enemy);

    int index = 0;
    std::string nameKey;
    std::string descKey;
    std::string icon;
    std::string prefab;
    BigInteger rewardGold;
    BigInteger rewardRuby;
};

} // namespace edgefall
