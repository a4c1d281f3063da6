/*
 * Checks the store itself, GameDatabase, through the E_ types that serve as views on its rows.
 * LoadFromTexts builds the rows from one JSON text per table and resolves references by row name;
 * SaveState then packs the columns that belong to a player's progress into a block, and LoadState
 * puts them back by row id. Content and state are thus kept apart, and several tests reload the
 * fixture between saving and loading so that a value can return only through the block.
 */
#include "Fixture.h"
#include "data/Entities.h"
#include "engine/Resources.h"

using namespace edgefall;
using namespace edgefall::testing;

namespace {

using StoreTest = DataTest;

TEST_F(StoreTest, FixtureLoadsWithReferencesResolvedByName) {
    EXPECT_EQ(E_Sword::CountEntities(), 3);
    EXPECT_EQ(E_EnemySlots::CountEntities(), 10);
    const E_Stage stage0 = E_Stage::GetEntity(0);
    EXPECT_EQ(stage0.name(), "Stage 0");
    EXPECT_EQ(stage0.f_bossEnemy().name(), "Dragon 2");
    EXPECT_EQ(stage0.f_normalEnemy().name(), "Group A");
    EXPECT_TRUE(E_Stage::GetEntity(1).f_bossEnemy().IsNull()); // null in the file
    EXPECT_EQ(E_Sword::GetEntity("Sword 0").f_damage(), "100");
    // The same rows can be fetched by index, name or id. Id(1, 2) is the id the fixture gives to
    // the third Sword row.
    EXPECT_EQ(E_Sword::GetEntity(RowId::FromHex(Id(1, 2)).value()).name(), "Sword 2");
    EXPECT_EQ(E_Sword::GetEntity(1).f_goldPerAttack(), "0"); // missing column: its zero value
    EXPECT_EQ(E_Sword::GetEntity(0).f_icon(), "sword/grade_00");
    // An index past the end or an unknown name gives a null view, not a failure, so callers have
    // to ask IsNull.
    EXPECT_TRUE(E_Sword::GetEntity(7).IsNull());
    EXPECT_TRUE(E_Sword::GetEntity("nope").IsNull());
}

TEST_F(StoreTest, RowListsReadAsNullWhenEmptyAndReferencesClear) {
    auto groupA = E_EnemySet::GetEntity("Group A");
    auto enemies = groupA.f_Enemies();
    // An assertion that stops the test, because the optional is dereferenced right below.
    ASSERT_TRUE(enemies);
    ASSERT_EQ(enemies->size(), 2u);
    EXPECT_EQ((*enemies)[1].name(), "Slime 1");
    EXPECT_FALSE(E_EnemySet::GetEntity("Group Empty").f_Enemies());
    // Storing no list and storing an empty one read the same: the getter gives an empty optional
    // for both.
    groupA.f_Enemies(std::nullopt);
    EXPECT_FALSE(groupA.f_Enemies());
    groupA.f_Enemies(std::vector<E_Enemy>{E_Enemy::GetEntity(3)});
    EXPECT_EQ(groupA.f_Enemies()->front().name(), "Dummy 0");

    auto armory = E_Armory::GetEntity(0);
    // A default-made view refers to no row, and storing it clears the reference.
    armory.f_weapon(E_Sword());
    EXPECT_TRUE(armory.f_weapon().IsNull());
    armory.f_weapon(E_Sword::GetEntity(2));
    EXPECT_EQ(armory.f_weapon().index(), 2);
}

TEST_F(StoreTest, ReverseReferencesFindTheReferringRows) {
    auto users = E_Sword::GetEntity(0).RelatedArmoryListUsingweaponRelation();
    ASSERT_TRUE(users);
    EXPECT_EQ(users->size(), 2u);
    // No referring rows gives an empty optional instead of an empty list, so the result must be
    // tested before use.
    EXPECT_FALSE(E_Sword::GetEntity(1).RelatedArmoryListUsingweaponRelation());
    auto dragon = E_Enemy::GetEntity("Dragon 2");
    EXPECT_EQ(dragon.RelatedStageListUsingbossEnemyRelation()->front().name(), "Stage 0");
    // The search also looks inside list columns: Group B holds the dragon as one of its Enemies.
    EXPECT_EQ(dragon.RelatedEnemySetListUsingEnemiesRelation()->front().name(), "Group B");
    EXPECT_FALSE(dragon.RelatedEnemySlotsListUsingenemyDataRelation());
    EXPECT_EQ(E_EnemySet::GetEntity("Group A").RelatedStageListUsingnormalEnemyRelation()->size(), 2u);
}

TEST_F(StoreTest, FindSortVisitAndNewEntity) {
    // The comparer returns an int whose sign gives the order. With b - a, the higher index comes
    // first, so of the locked rows 1 and 2, Sword 2 leads.
    auto locked =
        E_Sword::FindEntities([](const E_Sword& s) { return !s.f_isUnlocked(); },
                              [](const E_Sword& a, const E_Sword& b) { return b.index() - a.index(); });
    ASSERT_EQ(locked.size(), 2u);
    EXPECT_EQ(locked[0].name(), "Sword 2");
    EXPECT_EQ(E_Sword::FindEntity().index(), 0);
    EXPECT_TRUE(E_Sword::FindEntity([](const E_Sword& s) { return s.name() == "x"; }).IsNull());
    int visited = 0;
    E_Enemy::ForEachEntity([&](E_Enemy&) { ++visited; });
    EXPECT_EQ(visited, 4);
    // Added at the end: four rows had indexes 0 to 3, so the new one is 4, and it gets an id of
    // its own at once.
    auto fresh = E_Enemy::NewEntity();
    EXPECT_EQ(fresh.index(), 4);
    EXPECT_FALSE(fresh.id().IsNull());
    EXPECT_EQ(E_Enemy::CountEntities(), 5);
}

// A bad cell costs only that cell, a bad id only that row, and an unreadable text only its table.
// LoadFromTexts still returns false, so the caller learns that something was wrong.
TEST_F(StoreTest, ContentProblemsAreLoggedAndTheRestLoads) {
    auto tables = FixtureTables();
    // Doubled braces are fmt's way to write one brace. {0} is used twice to give two rows the same
    // id.
    tables["Sword"] = fmt::format(R"({{"table": "Sword", "rows": [
      {{"id": "{0}", "name": "A", "damage": 5, "colour": "red", "isUnlocked": "yes"}},
      {{"id": "{0}", "name": "Duplicate"}},
      {{"id": "XYZ", "name": "Bad id"}},
      {{"id": "{1}", "name": "B", "upgradePrice": "12x"}}]}})",
                                  Id(1, 0), Id(1, 1));
    tables["Armory"] = fmt::format(
        R"({{"table": "Armory", "rows": [{{"id": "{}", "name": "S", "weapon": "Nope"}}]}})", Id(7, 0));
    tables["Shop"] = "{ not json";
    Log::Capture cap;
    EXPECT_FALSE(store().LoadFromTexts(tables));
    for (const char* what :
         {"expected big number as text", "unknown column \"colour\"", "expected bool", "duplicate id",
          "\"id\" is not 32 hex digits", "\"12x\" is not a whole decimal number",
          "no Sword row named \"Nope\"", "tables/Shop is not a JSON object"})
        EXPECT_TRUE(cap.Contains(Log::Level::Error, what)) << what;
    // Of the four rows, the duplicate and the one with the bad id are dropped. The first stays,
    // with its bad damage and isUnlocked cells at their zero values.
    EXPECT_EQ(E_Sword::CountEntities(), 2);
    EXPECT_EQ(E_Sword::GetEntity(0).f_damage(), "0");
    EXPECT_FALSE(E_Sword::GetEntity(0).f_isUnlocked());
    EXPECT_TRUE(E_Armory::GetEntity(0).f_weapon().IsNull());
    EXPECT_EQ(E_Shop::CountEntities(), 0);
}

// Touches one column of each kind, including text, int, bool, position, reference and double, so
// that each has to survive the trip through the block.
TEST_F(StoreTest, StateRoundTripWritesOnlyStateColumnsByRowId) {
    auto user = E_User::GetEntity(0);
    user.f_gold("123456789012345678901234567890");
    user.f_level(7);
    E_Sword::GetEntity(2).f_isUnlocked(true);
    E_EnemySlots::GetEntity(4).f_position(Vec3{1.5f, -2.f, 0.f});
    E_Armory::GetEntity(1).f_weapon(E_Sword::GetEntity(2));
    E_Shop::GetEntity(0).f_buyGoldBoostTime(1234.5);
    const auto block = store().SaveState();

    ASSERT_TRUE(store().LoadFromTexts(FixtureTables()));
    // A view looks its values up in the store and holds no copy, so it must show the loaded state
    // without being fetched again.
    const E_User view = E_User::GetEntity(0); // fetched before the block goes back
    E_Sword::GetEntity(0).f_damage("999");    // a content change, must survive
    ASSERT_TRUE(store().LoadState(block));
    EXPECT_EQ(view.f_gold(), "123456789012345678901234567890");
    EXPECT_EQ(view.f_level(), 7);
    EXPECT_TRUE(E_Sword::GetEntity(2).f_isUnlocked());
    EXPECT_EQ(E_EnemySlots::GetEntity(4).f_position(), Vec3(1.5f, -2.f, 0.f));
    // The weapon comes back as a reference to the right row, not just as a number in a cell.
    EXPECT_EQ(E_Armory::GetEntity(1).f_weapon().index(), 2);
    EXPECT_EQ(E_Shop::GetEntity(0).f_buyGoldBoostTime(), 1234.5);
    EXPECT_EQ(E_Sword::GetEntity(0).f_damage(), "999");
}

TEST_F(StoreTest, BlockFromABuildWithOtherRowsNeverAddsOrRemovesRows) {
    // An older build had one sword less and an enemy this build no longer has.
    auto older = FixtureTables();
    // Both swords are unlocked here, while the fixture has Sword 1 locked. That makes a value
    // taken from the block distinguishable from an authored one.
    older["Sword"] = fmt::format(R"({{"table": "Sword", "rows": [
      {{"id": "{}", "name": "Sword 0", "isUnlocked": true}}, {{"id": "{}", "name": "Sword 1", "isUnlocked": true}}]}})",
                                 Id(1, 0), Id(1, 1));
    older["Enemy"] = fmt::format(
        R"({{"table": "Enemy", "rows": [{{"id": "{}", "name": "Gone", "isUnlocked": true}}]}})", Id(4, 99));
    {
        Log::Capture quiet; // its groups name enemies it lacks
        // The result is ignored because this load is expected to report problems; the capture
        // keeps them out of the test's output.
        store().LoadFromTexts(older);
    }
    const auto block = store().SaveState();
    ASSERT_TRUE(store().LoadFromTexts(FixtureTables()));
    ASSERT_TRUE(store().LoadState(block));
    EXPECT_EQ(E_Sword::CountEntities(), 3);
    // Matched by id, so the block's value is taken over. The enemy with id 99 finds no row and is
    // passed over, and Sword 2, which the block lacks, keeps its authored value.
    EXPECT_TRUE(E_Sword::GetEntity(1).f_isUnlocked());
    EXPECT_FALSE(E_Sword::GetEntity(2).f_isUnlocked()); // as authored
    EXPECT_EQ(E_Enemy::CountEntities(), 4);
    EXPECT_TRUE(E_Enemy::GetEntity(0).f_isUnlocked()); // authored, untouched
}

TEST_F(StoreTest, DamagedBlocksAreRefusedAndChangeNothing) {
    E_User::GetEntity(0).f_gold("777");
    std::vector<uint8_t> good = store().SaveState();
    // Differs from the gold in the block, so a load that had taken effect would show as 777.
    E_User::GetEntity(0).f_gold("1");
    // Every length from 0 to one byte short, so a cut is tried inside each field of the block as
    // well as between them.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        std::string why;
        EXPECT_FALSE(store().LoadState(std::span(good).first(cut), &why)) << cut;
        EXPECT_FALSE(why.empty());
    }
    auto flipped = good;
    flipped[flipped.size() / 2] ^= 0x40;
    auto newer = good;
    newer[4] = 2; // format version 2
    auto foreign = good;
    foreign[0] = 'X';
    // One extra byte at the end is refused too: the length has to match exactly.
    auto longer = good;
    longer.push_back(0);
    for (const auto* bad : {&flipped, &newer, &foreign, &longer})
        EXPECT_FALSE(store().LoadState(*bad));
    EXPECT_EQ(E_User::GetEntity(0).f_gold(), "1");
    // The untouched block still loads, which shows that the refusals came from the damage and not
    // from the store's condition.
    EXPECT_TRUE(store().LoadState(good));
    EXPECT_EQ(E_User::GetEntity(0).f_gold(), "777");
}

TEST_F(StoreTest, AuthoredContentLoadsCleanlyAndHoldsWhatTheGameRelieson) {
    if (!Resources::LoadText("tables/Sword")) GTEST_SKIP() << "no authored content";
    Log::Capture cap;
    EXPECT_TRUE(store().LoadContent());
    // Each captured line becomes its own failure with its text, so one run lists all the content
    // problems.
    for (const auto& l : cap.lines())
        ADD_FAILURE() << l.text;
    // Mostly lower bounds, so that content can grow without breaking the test. The ten enemy slots
    // are exact, and the rows fetched by name below must keep those names.
    EXPECT_GE(E_User::CountEntities(), 1);
    EXPECT_GE(E_User::GetEntity(0).f_level(), 1);
    EXPECT_GE(E_Forge::CountEntities(), 1);
    EXPECT_GE(E_Shop::CountEntities(), 1);
    EXPECT_EQ(E_EnemySlots::CountEntities(), 10);
    EXPECT_FALSE(E_Dungeon::GetEntity("MaxDamage").IsNull());
    EXPECT_FALSE(E_Enemy::GetEntity("Dummy 0").IsNull());
    EXPECT_GE(E_Sword::CountEntities(), 1);
    EXPECT_GE(E_Stage::CountEntities(), 1);
    EXPECT_GE(E_Armory::CountEntities(), 1);
}

} // namespace
