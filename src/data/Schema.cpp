/*
 * Holds the database's tables as constant data: each column's id, name, kind and state flag, and
 * apart from them the limits on saved values. The column arrays are gathered in TABLES, which Get
 * indexes straight from the id and Find searches by name, while Rule searches RULES by table and
 * column position. Everything here is constexpr, so nothing needs setting up first, and the spans,
 * references and pointers handed out stay valid for the whole run. Compile-time checks tie ids,
 * order and array sizes to the enums in the header, so a table and its Col enum have to be changed
 * together.
 */
#include "data/Schema.h"

#include <array>

namespace edgefall {
namespace {

using K = ColumnKind;
constexpr bool S = true;  // state
constexpr bool C = false; // content

// isUnlocked is the one state column here. Its id 14 puts it at index 13, the value of
// Col::Sword::isUnlocked; that offset of one holds for every table.
constexpr ColumnDef SWORD[] = {
    {1, "name", K::Name, C},
    {2, "nameKey", K::Text, C},
    {3, "descKey", K::Text, C},
    {4, "icon", K::Sprite, C},
    {5, "prefab", K::Asset, C},
    {6, "damage", K::BigText, C},
    {7, "goldPerAttack", K::BigText, C},
    {8, "trailEffect", K::Asset, C},
    {9, "attackEffect", K::Asset, C},
    {10, "criticalEffect", K::Asset, C},
    {11, "attackDelay", K::Float, C},
    {12, "touchAttackDelay", K::Float, C},
    {13, "isDouble", K::Bool, C},
    {14, "isUnlocked", K::Bool, S},
    {15, "upgradableUserLevel", K::Int, C},
    {16, "upgradePrice", K::BigText, C},
};
// A new column goes at the end with the next id. Put in the middle, it would shift the ids after
// it, and saves already written refer to those ids.
constexpr ColumnDef USER[] = {
    {1, "name", K::Name, C},
    {2, "level", K::Int, S},
    {3, "exp", K::Int, S},
    {4, "gold", K::BigText, S},
    {5, "ruby", K::BigText, S},
    {6, "swordIdx", K::Int, S},
    {7, "majorStageIdx", K::Int, S},
    {8, "minorStageIdx", K::Int, S},
    {9, "maxMajorStageIdx", K::Int, S},
    {10, "remainHealth", K::BigText, S},
    {11, "remainHealth2", K::Float, C},
    {12, "playTime", K::Double, S}, // seconds of game played, for telling two saves apart
    {13, "savedAt", K::Time, S},    // when the block was last saved
    // The player's lifetime counts (a save from before them reads 0).
    {14, "kills", K::BigText, S},
    {15, "bossesCleared", K::Int, S},
    {16, "bossesFailed", K::Int, S},
    {17, "bestStage", K::Int, S}, // major x 10 + minor of the furthest stage reached
    {18, "dungeonRuns", K::Int, S},
};
// normalEnemy and bossEnemies name a group row in EnemySet, while bossEnemy names a single Enemy
// row. Both healths are decimal text read as a double; the rewards stay big numbers.
constexpr ColumnDef STAGE[] = {
    {1, "name", K::Name, C},
    {2, "isCleared", K::Bool, S},
    {3, "minorStage", K::Int, C},
    {4, "normalEnemy", K::Ref, C, TableId::EnemySet},
    {5, "bossEnemy", K::Ref, C, TableId::Enemy},
    {6, "bossEnemies", K::Ref, C, TableId::EnemySet},
    {7, "normalHealth", K::NumberText, C},
    {8, "bossHealth", K::NumberText, C},
    {9, "normalRewardGold", K::BigText, C},
    {10, "normalRewardRuby", K::BigText, C},
    {11, "bossRewardGold", K::BigText, C},
    {12, "bossRewardRuby", K::BigText, C},
    {13, "backgroundPrefab", K::Asset, C},
};
// gold is a plain Int here, whereas the rewardGold of an enemy slot is a big number kept as text.
constexpr ColumnDef ENEMY[] = {
    {1, "name", K::Name, C},       {2, "nameKey", K::Text, C}, {3, "descKey", K::Text, C},
    {4, "icon", K::Sprite, C},     {5, "prefab", K::Asset, C}, {6, "gold", K::Int, C},
    {7, "isUnlocked", K::Bool, S},
};
// Every column but the name is state and has an entry in RULES: spawnAxeLevel is bounded by the
// rows of Sword, the others by 0 to 100.
constexpr ColumnDef FORGE[] = {
    {1, "name", K::Name, C},
    {2, "spawnAxeLevel", K::Int, S},
    {3, "criticalPropLevel", K::Int, S},
    {4, "fastAttackLevel", K::Int, S},
    {5, "monsterIncLevel", K::Int, S},
    {6, "fastFixLevel", K::Int, S},
    {7, "spawnAxeDurationLevel", K::Int, S},
    {8, "axeDamageLevel", K::Int, S},
    {9, "additionalGoldLevel", K::Int, S},
};
constexpr ColumnDef SHOP[] = {
    {1, "name", K::Name, C},
    {2, "buyPressAttackTime", K::Time, S},
    {3, "buyGoldBoostTime", K::Time, S},
    {4, "buyExpBoostTime", K::Time, S},
    {5, "buyRubyGetTime", K::Time, S},
    {6, "buyResetSkillCooltimeTime", K::Time, S},
};
// weapon is a reference that belongs to the save, and its rule makes it required, so a saved slot
// without a sword is refused. isUnlocked has no rule and gets the default one.
constexpr ColumnDef ARMORY[] = {
    {1, "name", K::Name, C},
    {2, "isUnlocked", K::Bool, S},
    {3, "unlockLevel", K::Int, C},
    {4, "unlockPrice", K::BigText, C},
    {5, "weapon", K::Ref, S, TableId::Sword},
    {6, "level", K::Int, S},
    {7, "bonusDamageFactor", K::Int, S},
    {8, "bonusAttackSpeedFactor", K::Int, S},
    {9, "priceGain", K::Int, C},
};
// Content only: no column is state, so RULES has no entry for this table.
constexpr ColumnDef EXP_TABLE[] = {
    {1, "name", K::Name, C},          {2, "level", K::Int, C},          {3, "exp", K::Int, C},
    {4, "goldReward", K::BigText, C}, {5, "rubyReward", K::BigText, C}, {6, "axeReward", K::Bool, C},
    {7, "slotReward", K::Bool, C},
};
// Enemies is the schema's only list of references; its target says which table the listed rows
// belong to.
constexpr ColumnDef ENEMY_SET[] = {
    {1, "name", K::Name, C},
    {2, "Enemies", K::RefList, C, TableId::Enemy},
};
// enemyData has no required rule, so a slot may be saved without an enemy. A reference column has
// to spell out its target: left out, it would silently be Sword, the default in ColumnDef.
constexpr ColumnDef ENEMY_SLOTS[] = {
    {1, "name", K::Name, C},
    {2, "isEmpty", K::Bool, S},
    {3, "enemyData", K::Ref, S, TableId::Enemy},
    {4, "health", K::BigText, S},
    {5, "maxHealth", K::BigText, S},
    {6, "rewardGold", K::BigText, S},
    {7, "rewardRuby", K::BigText, S},
    {8, "position", K::Vector, S},
};
constexpr ColumnDef DUNGEON[] = {
    {1, "name", K::Name, C},
    {2, "tickectsCount", K::Int, S},
    {3, "allTicketsRegenTime", K::Time, S},
    {4, "record", K::BigText, S},
};
// One row per source of damage and gold: each armory slot's sword, the axes, the touch sword,
// the boxes, fever and the shop boosts.
constexpr ColumnDef STATISTICS[] = {
    {1, "name", K::Name, C},
    {2, "damage", K::BigText, S},
    {3, "gold", K::BigText, S},
};

// The order is part of the contract, since Get turns an id into an index. If TABLE_COUNT were
// raised without a new entry here, the last element would be zero-filled, and its id 0 would fail
// the check below.
constexpr std::array<TableDef, TABLE_COUNT> TABLES = {{
    {TableId::Sword, "Sword", SWORD},
    {TableId::User, "User", USER},
    {TableId::Stage, "Stage", STAGE},
    {TableId::Enemy, "Enemy", ENEMY},
    {TableId::Forge, "Forge", FORGE},
    {TableId::Shop, "Shop", SHOP},
    {TableId::Armory, "Armory", ARMORY},
    {TableId::ExpTable, "ExpTable", EXP_TABLE},
    {TableId::EnemySet, "EnemySet", ENEMY_SET},
    {TableId::EnemySlots, "EnemySlots", ENEMY_SLOTS},
    {TableId::Dungeon, "Dungeon", DUNGEON},
    {TableId::Statistics, "Statistics", STATISTICS},
}};

// Evaluated by the compiler through the static_assert below, so a slip stops the build. A column
// with id 5 at index 5, for example, fails because 6 is expected there.
constexpr bool IdsArePositions() {
    for (const auto& t : TABLES)
        for (size_t i = 0; i < t.columns.size(); ++i)
            if (t.columns[i].id != i + 1) return false;
    // The same test for the tables: Armory has id 7 and so must stand at index 6.
    for (size_t i = 0; i < TABLES.size(); ++i)
        if (size_t(TABLES[i].id) != i + 1) return false;
    return true;
}
static_assert(IdsArePositions(), "column ids are positions + 1 and tables are in id order");
// The last enumerator plus one must equal the number of array entries: upgradePrice is 15 and
// SWORD has 16. This catches a column added on one side only. It compares counts, not names, so
// the order of the two lists has to be kept equal by hand. Since the last column is named here,
// appending one means changing its table's line too.
static_assert(std::size(SWORD) == Col::Sword::upgradePrice + 1);
static_assert(std::size(USER) == Col::User::dungeonRuns + 1);
static_assert(std::size(STAGE) == Col::Stage::backgroundPrefab + 1);
static_assert(std::size(ENEMY) == Col::Enemy::isUnlocked + 1);
static_assert(std::size(FORGE) == Col::Forge::additionalGoldLevel + 1);
static_assert(std::size(SHOP) == Col::Shop::buyResetSkillCooltimeTime + 1);
static_assert(std::size(ARMORY) == Col::Armory::priceGain + 1);
static_assert(std::size(EXP_TABLE) == Col::ExpTable::slotReward + 1);
static_assert(std::size(ENEMY_SET) == Col::EnemySet::Enemies + 1);
static_assert(std::size(ENEMY_SLOTS) == Col::EnemySlots::position + 1);
static_assert(std::size(DUNGEON) == Col::Dungeon::record + 1);
static_assert(std::size(STATISTICS) == Col::Statistics::gold + 1);

// column is a zero-based position from Col, not a column id: the level of User is position 1 but
// has id 2.
struct RuleEntry {
    TableId table;
    int column;
    ValueRule rule;
};
using U = ValueRule::Upper;

// The game's own limits, each named where it is a game rule.
constexpr RuleEntry RULES[] = {
    // The top player level is 100, the experience table's last row.
    {TableId::User, Col::User::level, {.min = 1, .max = 100}},
    {TableId::User, Col::User::exp, {.min = 0}},
    {TableId::User, Col::User::gold, {.min = 0}},
    {TableId::User, Col::User::ruby, {.min = 0}},
    {TableId::User, Col::User::swordIdx, {.min = 0, .upper = U::LastRow, .rows = TableId::Sword}},
    {TableId::User,
     Col::User::majorStageIdx,
     {.min = 0, .upper = U::LastRowOrEndless, .rows = TableId::Stage}},
    // Nine normal minor stages, 0 to 8, and the boss stage 9.
    {TableId::User, Col::User::minorStageIdx, {.min = 0, .max = 9}},
    {TableId::User,
     Col::User::maxMajorStageIdx,
     {.min = 0, .upper = U::LastRowOrEndless, .rows = TableId::Stage}},
    {TableId::User, Col::User::remainHealth, {.min = 0}},
    {TableId::User, Col::User::playTime, {.min = 0}},
    {TableId::User, Col::User::kills, {.min = 0}},
    {TableId::User, Col::User::bossesCleared, {.min = 0}},
    {TableId::User, Col::User::bossesFailed, {.min = 0}},
    {TableId::User, Col::User::bestStage, {.min = 0}},
    {TableId::User, Col::User::dungeonRuns, {.min = 0}},
    // The spawn-axe level is a sword grade.
    {TableId::Forge, Col::Forge::spawnAxeLevel, {.min = 0, .upper = U::LastRow, .rows = TableId::Sword}},
    // Forge levels stop at 100; a 0 reads as 1.
    {TableId::Forge, Col::Forge::criticalPropLevel, {.min = 0, .max = 100}},
    {TableId::Forge, Col::Forge::fastAttackLevel, {.min = 0, .max = 100}},
    {TableId::Forge, Col::Forge::monsterIncLevel, {.min = 0, .max = 100}},
    {TableId::Forge, Col::Forge::fastFixLevel, {.min = 0, .max = 100}},
    {TableId::Forge, Col::Forge::spawnAxeDurationLevel, {.min = 0, .max = 100}},
    {TableId::Forge, Col::Forge::axeDamageLevel, {.min = 0, .max = 100}},
    {TableId::Forge, Col::Forge::additionalGoldLevel, {.min = 0, .max = 100}},
    {TableId::Shop, Col::Shop::buyPressAttackTime, {.min = 0}},
    {TableId::Shop, Col::Shop::buyGoldBoostTime, {.min = 0}},
    {TableId::Shop, Col::Shop::buyExpBoostTime, {.min = 0}},
    {TableId::Shop, Col::Shop::buyRubyGetTime, {.min = 0}},
    {TableId::Shop, Col::Shop::buyResetSkillCooltimeTime, {.min = 0}},
    // Every slot holds a sword; its level runs 1 to 100 within a grade, and each level-up adds
    // one bonus point, so neither bonus passes 100.
    {TableId::Armory, Col::Armory::weapon, {.required = true}},
    {TableId::Armory, Col::Armory::level, {.min = 1, .max = 100}},
    {TableId::Armory, Col::Armory::bonusDamageFactor, {.min = 0, .max = 100}},
    {TableId::Armory, Col::Armory::bonusAttackSpeedFactor, {.min = 0, .max = 100}},
    {TableId::EnemySlots, Col::EnemySlots::health, {.min = 0}},
    {TableId::EnemySlots, Col::EnemySlots::maxHealth, {.min = 0}},
    {TableId::EnemySlots, Col::EnemySlots::rewardGold, {.min = 0}},
    {TableId::EnemySlots, Col::EnemySlots::rewardRuby, {.min = 0}},
    // A saved enemy stands on the battle field, a few units around its centre; the field is drawn
    // in order of height, which a height far off the field would overflow.
    {TableId::EnemySlots, Col::EnemySlots::position, {.min = -100, .max = 100}},
    {TableId::Dungeon, Col::Dungeon::tickectsCount, {.min = 0}},
    {TableId::Dungeon, Col::Dungeon::allTicketsRegenTime, {.min = 0}},
    {TableId::Dungeon, Col::Dungeon::record, {.min = 0}},
    {TableId::Statistics, Col::Statistics::damage, {.min = 0}},
    {TableId::Statistics, Col::Statistics::gold, {.min = 0}},
};

} // namespace

namespace Schema {

// Scans from the top and returns the first match, so a second entry for the same column would have
// no effect. Limits an entry leaves out keep the defaults of ValueRule: bestStage sets only min =
// 0, so its max stays INT32_MAX.
ValueRule Rule(TableId table, int columnPosition) {
    for (const RuleEntry& e : RULES)
        if (e.table == table && e.column == columnPosition) return e.rule;
    // Reached for User::savedAt, for example, which has no entry: it gets the full int32 range and
    // no required reference.
    return {};
}

// In id order, so element i is the table with id i + 1.
std::span<const TableDef> Tables() {
    return TABLES;
}

// The id must be one of the enumerators, as the index is not checked: User, id 2, gives index 1,
// while 0 would wrap round to a huge index. For a table known only by its name use Find, which can
// report a miss.
const TableDef& Get(TableId id) {
    return TABLES[size_t(id) - 1];
}

// Compares the exact name, case included, and returns nullptr when no table has it, so callers
// must test the result.
const TableDef* Find(std::string_view tableName) {
    for (const auto& t : TABLES)
        if (t.name == tableName) return &t;
    return nullptr;
}

// The switch has no default, which lets a compiler warn when a new ColumnKind is not named here.
std::string_view KindName(ColumnKind kind) {
    switch (kind) {
    case K::Name:
        return "name";
    case K::Int:
        return "int";
    case K::Float:
        return "float";
    case K::Double:
        return "double";
    case K::Bool:
        return "bool";
    case K::Text:
        return "text";
    case K::BigText:
        return "big number as text";
    case K::NumberText:
        return "number as text";
    case K::Time:
        return "time in ms";
    case K::Vector:
        return "vector";
    case K::Sprite:
        return "sprite";
    case K::Asset:
        return "visual asset";
    case K::Ref:
        return "row reference";
    case K::RefList:
        return "row list";
    }
    // Only a value outside the enumerators gets here, such as an unknown number cast to
    // ColumnKind.
    return "unknown";
}

// BigText and NumberText count as text although they stand for numbers, because their stored form
// is decimal text. Time does not: it is a double. A new kind stored as text has to be added to
// this list.
bool IsTextKind(ColumnKind kind) {
    return kind == K::Name || kind == K::Text || kind == K::BigText || kind == K::NumberText ||
           kind == K::Sprite || kind == K::Asset;
}

} // namespace Schema
} // namespace edgefall
