#pragma once
// Snapshot of a Stage row with new enemy records for its groups. With a single boss set,
// bossEnemies stays absent even when the row also names a boss group.
#include "core/BigInteger.h"
#include "data/EnemyData.h"

#include <optional>
#include <string>
#include <vector>

namespace edgefall {

struct StageInfo {
    StageInfo() = default;
    explicit StageInfo(const E_Stage& stage);

    std::vector<EnemyData> normalEnemies;
    double normalHealth = 0;
    BigInteger normalRewardGold;
    BigInteger normalRewardRuby;
    std::optional<EnemyData> bossEnemy;
    std::optional<std::vector<EnemyData>> bossEnemies;
    double bossHealth = 0;
    BigInteger bossRewardGold;
    BigInteger bossRewardRuby;
    std::string bgPrefab;
};

} // namespace edgefall
