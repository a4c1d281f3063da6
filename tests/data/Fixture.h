/*
 * Builds a whole game database as JSON text in memory and gives each test a clean start on it.
 * FixtureTables returns one text per table, keyed by table name, and DataTest loads these into the
 * store before the test body runs. The store and the manager are single shared instances, so
 * whatever a test changes in them would reach the next test without the resets in SetUp and
 * TearDown. A test can also load FixtureTables again midway to go back to the starting rows.
 */
#pragma once
// A small game database for the data tests: 3 sword grades, 2 stages, 4 enemy kinds, 2 armory
// slots, 3 levels, 10 field slots.
#include "data/DatabaseManager.h"
#include "data/GameDatabase.h"
#include "engine/FileSystem.h"
#include "engine/Log.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <spdlog/fmt/fmt.h>
#include <string>
#include <unistd.h>

namespace edgefall::testing {

// 32 hex digits: the table number and the row number, readable in failures.
inline std::string Id(int table, int row) {
    // Each number is padded with zeros to 16 hex digits, so Id(4, 2) is fifteen zeros and a 4,
    // then fifteen zeros and a 2. Table 10 shows as "a", not "10". Both numbers must be zero or
    // more, as a minus sign would take the place of a digit.
    return fmt::format("{:016x}{:016x}", table, row);
}

inline std::map<std::string, std::string> FixtureTables() {
    std::map<std::string, std::string> t;
    // Doubled braces come out of fmt::format as single ones, and each lone {} takes the next Id,
    // so the arguments must stay in row order. The later rows leave out many columns on purpose of
    // brevity, so this load also covers rows with missing values.
    t["Sword"] = fmt::format(R"({{"table": "Sword", "rows": [
      {{"id": "{}", "name": "Sword 0", "nameKey": "SWORD_NAME_0", "icon": "sword/grade_00", "damage": "100", "goldPerAttack": "2", "attackDelay": 1.0, "isUnlocked": true, "upgradableUserLevel": 2, "upgradePrice": "2000"}},
      {{"id": "{}", "name": "Sword 1", "damage": "180", "isUnlocked": false}},
      {{"id": "{}", "name": "Sword 2", "damage": "324", "isUnlocked": false}}]}})",
                             Id(1, 0), Id(1, 1), Id(1, 2));
    t["User"] = fmt::format(R"({{"table": "User", "rows": [
      {{"id": "{}", "name": "User 0", "level": 1, "exp": 0, "gold": "0", "ruby": "0", "remainHealth": ""}}]}})",
                            Id(2, 0));
    // The enemy and group names here match "name" values in the Enemy and EnemySet tables below,
    // so a row renamed there must be renamed here too.
    t["Stage"] = fmt::format(R"({{"table": "Stage", "rows": [
      {{"id": "{}", "name": "Stage 0", "normalEnemy": "Group A", "bossEnemy": "Dragon 2", "bossEnemies": "Group A", "normalHealth": "100", "bossHealth": "1500.5", "normalRewardGold": "10", "normalRewardRuby": "0", "bossRewardGold": "100", "bossRewardRuby": "1", "backgroundPrefab": "bg/stage_01"}},
      {{"id": "{}", "name": "Stage 1", "normalEnemy": "Group A", "bossEnemy": null, "bossEnemies": "Group B", "normalHealth": "200", "bossHealth": "3000"}}]}})",
                             Id(3, 0), Id(3, 1));
    t["Enemy"] = fmt::format(R"({{"table": "Enemy", "rows": [
      {{"id": "{}", "name": "Slime 0", "nameKey": "ENEMY_SLIME", "prefab": "enemy/slime_green", "isUnlocked": true}},
      {{"id": "{}", "name": "Slime 1"}},
      {{"id": "{}", "name": "Dragon 2"}},
      {{"id": "{}", "name": "Dummy 0"}}]}})",
                             Id(4, 0), Id(4, 1), Id(4, 2), Id(4, 3));
    t["Forge"] = fmt::format(R"({{"table": "Forge", "rows": [
      {{"id": "{}", "name": "Forge 0", "spawnAxeLevel": 0, "criticalPropLevel": 0, "fastAttackLevel": 3}}]}})",
                             Id(5, 0));
    t["Shop"] = fmt::format(R"({{"table": "Shop", "rows": [{{"id": "{}", "name": "Shop 0"}}]}})", Id(6, 0));
    t["Armory"] = fmt::format(R"({{"table": "Armory", "rows": [
      {{"id": "{}", "name": "Slot 0", "isUnlocked": true, "unlockLevel": 1, "unlockPrice": "0", "weapon": "Sword 0", "level": 1, "priceGain": 1}},
      {{"id": "{}", "name": "Slot 1", "isUnlocked": false, "unlockLevel": 5, "unlockPrice": "5000", "weapon": "Sword 0", "level": 1, "priceGain": 2}}]}})",
                              Id(7, 0), Id(7, 1));
    t["ExpTable"] = fmt::format(R"({{"table": "ExpTable", "rows": [
      {{"id": "{}", "name": "Level 1", "level": 1, "exp": 0, "goldReward": "0", "rubyReward": "0"}},
      {{"id": "{}", "name": "Level 2", "level": 2, "exp": 100, "goldReward": "0", "rubyReward": "5", "axeReward": true, "slotReward": false}},
      {{"id": "{}", "name": "Level 3", "level": 3, "exp": 300, "goldReward": "500", "rubyReward": "0", "axeReward": false, "slotReward": true}}]}})",
                                Id(8, 0), Id(8, 1), Id(8, 2));
    t["EnemySet"] = fmt::format(R"({{"table": "EnemySet", "rows": [
      {{"id": "{}", "name": "Group A", "Enemies": ["Slime 0", "Slime 1"]}},
      {{"id": "{}", "name": "Group B", "Enemies": ["Dragon 2"]}},
      {{"id": "{}", "name": "Group Empty", "Enemies": []}}]}})",
                                Id(9, 0), Id(9, 1), Id(9, 2));
    std::string slots;
    // The separator goes in front of each row but the first, since JSON allows no comma after the
    // last one.
    for (int i = 0; i < 10; ++i)
        slots += fmt::format(
            R"({}{{"id": "{}", "name": "Slot {}", "isEmpty": true, "enemyData": null, "health": "", "maxHealth": "", "rewardGold": "", "rewardRuby": "", "position": [0, 0, 0]}})",
            i ? ",\n" : "", Id(10, i), i);
    // Joined with + rather than formatted, so the braces here are single; the rows have already
    // been through fmt::format.
    t["EnemySlots"] = R"({"table": "EnemySlots", "rows": [)" + slots + "]}";
    t["Dungeon"] = fmt::format(R"({{"table": "Dungeon", "rows": [
      {{"id": "{}", "name": "Other", "tickectsCount": 9}},
      {{"id": "{}", "name": "MaxDamage", "tickectsCount": 3, "allTicketsRegenTime": 0, "record": "0"}}]}})",
                               Id(11, 0), Id(11, 1));
    return t;
}

// Fresh fixture store, fresh manager state and an empty save folder for every test.
class DataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folder.
        // Tests within one process share the path, hence the removal before it is created.
        dir = (std::filesystem::temp_directory_path() / ("edgefall-data-" + std::to_string(::getpid())))
                  .string();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        FileSystem::Faults::Clear();
        db().ResetForTests();
        // A failed load ends SetUp here, and GoogleTest then skips the test body but still runs
        // TearDown.
        ASSERT_TRUE(store().LoadFromTexts(FixtureTables()));
        db().SetSaveFolder(dir);
    }
    // A derived fixture that overrides this must call it as well, or its faults, manager state and
    // files outlive the test.
    void TearDown() override {
        FileSystem::Faults::Clear();
        db().ResetForTests();
        std::filesystem::remove_all(dir);
    }
    static GameDatabase& store() { return GameDatabase::Instance(); }
    static DatabaseManager& db() { return DatabaseManager::Instance(); }
    std::string dir;
};

} // namespace edgefall::testing
