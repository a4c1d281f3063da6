#pragma once
// The tables of the game database, their columns, kinds and state flags. Table and column
// ids are part of the save format: never renumber them; a new column takes the next free id.
#include <cstdint>
#include <span>
#include <string_view>

namespace edgefall {

// Also the type tag of a value in the save block.
enum class ColumnKind : uint8_t {
    Name = 0,
    Int = 1,
    Float = 2,
    Double = 3,
    Bool = 4,
    Text = 5,
    BigText = 6,    // big number as decimal text
    NumberText = 7, // decimal text read as a double
    Time = 8,       // double, ms on the TimeUtil clock
    Vector = 9,
    Sprite = 10,
    Asset = 11,
    Ref = 12,
    RefList = 13,
};

// Registration order of the store.
enum class TableId : uint16_t {
    Sword = 1,
    User = 2,
    Stage = 3,
    Enemy = 4,
    Forge = 5,
    Shop = 6,
    Armory = 7,
    ExpTable = 8,
    EnemySet = 9,
    EnemySlots = 10,
    Dungeon = 11,
    Statistics = 12,
};
inline constexpr int TABLE_COUNT = 12;

struct ColumnDef {
    uint16_t id;
    std::string_view name;
    ColumnKind kind;
    bool state;
    TableId target = TableId::Sword; // for Ref and RefList
};

struct TableDef {
    TableId id;
    std::string_view name;
    std::span<const ColumnDef> columns; // column i has id i + 1; column 0 is "name"
};

// What a saved value of a state column may hold. A save holding anything else is refused as a
// whole, like one with a bad checksum. Int columns: min..max, or below the row count of `rows`
// when `upper` says so; big numbers: text that parses, never below min (empty text is the
// column's zero value); times and vectors: finite, times never below min, each coordinate of a
// vector within min..max; references: `required` ones must name a row.
struct ValueRule {
    enum class Upper : uint8_t {
        Fixed,            // max
        LastRow,          // a row index of `rows`
        LastRowOrEndless, // a row index of `rows`, or Schema::ENDLESS_STAGE_IDX
    };
    int64_t min = INT32_MIN;
    int64_t max = INT32_MAX;
    Upper upper = Upper::Fixed;
    TableId rows = TableId::Sword;
    bool required = false;
};

namespace Schema {
// The major stage index of the endless stage, past every authored row. The stage flow keeps its
// own copy (it sits above data) and both must agree.
inline constexpr int32_t ENDLESS_STAGE_IDX = 99;
// The rule of a state column by position; a column with no rule of its own gets the default
// (any int, text that parses, finite numbers, optional reference).
ValueRule Rule(TableId table, int columnPosition);
std::span<const TableDef> Tables();
const TableDef& Get(TableId id);
const TableDef* Find(std::string_view tableName);
std::string_view KindName(ColumnKind kind);
bool IsTextKind(ColumnKind kind);
} // namespace Schema

// Column positions (= id - 1) of each table, for the row views.
namespace Col {
namespace Sword {
enum : int {
    name,
    nameKey,
    descKey,
    icon,
    prefab,
    damage,
    goldPerAttack,
    trailEffect,
    attackEffect,
    criticalEffect,
    attackDelay,
    touchAttackDelay,
    isDouble,
    isUnlocked,
    upgradableUserLevel,
    upgradePrice
};
}
namespace User {
enum : int {
    name,
    level,
    exp,
    gold,
    ruby,
    swordIdx,
    majorStageIdx,
    minorStageIdx,
    maxMajorStageIdx,
    remainHealth,
    remainHealth2,
    playTime,
    savedAt,
    kills,
    bossesCleared,
    bossesFailed,
    bestStage,
    dungeonRuns
};
}
namespace Stage {
enum : int {
    name,
    isCleared,
    minorStage,
    normalEnemy,
    bossEnemy,
    bossEnemies,
    normalHealth,
    bossHealth,
    normalRewardGold,
    normalRewardRuby,
    bossRewardGold,
    bossRewardRuby,
    backgroundPrefab
};
}
namespace Enemy {
enum : int { name, nameKey, descKey, icon, prefab, gold, isUnlocked };
}
namespace Forge {
enum : int {
    name,
    spawnAxeLevel,
    criticalPropLevel,
    fastAttackLevel,
    monsterIncLevel,
    fastFixLevel,
    spawnAxeDurationLevel,
    axeDamageLevel,
    additionalGoldLevel
};
}
namespace Shop {
enum : int {
    name,
    buyPressAttackTime,
    buyGoldBoostTime,
    buyExpBoostTime,
    buyRubyGetTime,
    buyResetSkillCooltimeTime
};
}
namespace Armory {
enum : int {
    name,
    isUnlocked,
    unlockLevel,
    unlockPrice,
    weapon,
    level,
    bonusDamageFactor,
    bonusAttackSpeedFactor,
    priceGain
};
}
namespace ExpTable {
enum : int { name, level, exp, goldReward, rubyReward, axeReward, slotReward };
}
namespace EnemySet {
enum : int { name, Enemies };
}
namespace EnemySlots {
enum : int { name, isEmpty, enemyData, health, maxHealth, rewardGold, rewardRuby, position };
}
namespace Dungeon {
enum : int { name, tickectsCount, allTicketsRegenTime, record };
}
namespace Statistics {
enum : int { name, damage, gold };
}
} // namespace Col

} // namespace edgefall
