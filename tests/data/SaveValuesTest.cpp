// A save whose values the game could never have written is refused whole, like a damaged one.
#include "Fixture.h"
#include "data/Entities.h"
#include "engine/Resources.h"

#include <cmath>
#include <limits>

using namespace edgefall;
using namespace edgefall::testing;

namespace {

using SaveValues = DataTest;

// One value to plant in one column, with a label for the failure trace. The value must already
// have the type the column holds, which is why texts are spelled std::string and whole numbers
// stay int.
struct Case {
    const char* what;
    TableId table;
    int column;
    Value value;
};

// Writes into the row's values directly, past the typed E_ setters, so that a test can plant what
// the game itself would not write. The row must exist, and nothing converts the value to the
// column's type.
void Put(const Case& c, int row = 0) {
    GameDatabase::Instance().table(c.table).row(row).values[size_t(c.column)] = c.value;
}

// Neither can be caught by a lower bound alone: NaN compares false with everything, and infinity
// is above any minimum. A range check has to ask for a finite number.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// Each case goes through a real block: plant the value, save, then try to load. The limits follow
// from the pairs here and in the next test: levels run from 1 to 100, minor stages from 0 to 9,
// and a grade must be below the number of sword rows, so 3 fails and 2 loads.
TEST_F(SaveValues, AnImpossibleValueRefusesTheWholeSaveAndChangesNothing) {
    // The fixture has 3 sword grades and 2 stages.
    const Case cases[] = {
        {"unreadable gold", TableId::User, Col::User::gold, std::string("39,158")},
        {"negative gold", TableId::User, Col::User::gold, std::string("-1")},
        {"unreadable rubies", TableId::User, Col::User::ruby, std::string("12abc")},
        {"unreadable health left", TableId::User, Col::User::remainHealth, std::string("1e5")},
        {"level 0", TableId::User, Col::User::level, 0},
        {"level past the top", TableId::User, Col::User::level, 101},
        {"negative experience", TableId::User, Col::User::exp, -1},
        {"major stage -1", TableId::User, Col::User::majorStageIdx, -1},
        {"major stage past the rows, not endless", TableId::User, Col::User::majorStageIdx, 2},
        {"major stage at the top int", TableId::User, Col::User::majorStageIdx, INT32_MAX},
        {"highest major stage -1", TableId::User, Col::User::maxMajorStageIdx, -1},
        {"minor stage past the boss", TableId::User, Col::User::minorStageIdx, 10},
        {"minor stage -1", TableId::User, Col::User::minorStageIdx, -1},
        {"sword index past the grades", TableId::User, Col::User::swordIdx, 3},
        {"spawn-axe grade past the grades", TableId::Forge, Col::Forge::spawnAxeLevel, 3},
        {"spawn-axe grade -1", TableId::Forge, Col::Forge::spawnAxeLevel, -1},
        {"negative forge level", TableId::Forge, Col::Forge::criticalPropLevel, -5},
        {"forge level past the top", TableId::Forge, Col::Forge::additionalGoldLevel, 101},
        {"shop time NaN", TableId::Shop, Col::Shop::buyGoldBoostTime, NaN},
        {"shop time infinite", TableId::Shop, Col::Shop::buyPressAttackTime, Inf},
        {"negative shop time", TableId::Shop, Col::Shop::buyRubyGetTime, -1.0},
        {"slot without a sword", TableId::Armory, Col::Armory::weapon, RowId{}},
        {"weapon level 0", TableId::Armory, Col::Armory::level, 0},
        {"weapon level past the top", TableId::Armory, Col::Armory::level, 101},
        {"negative bonus", TableId::Armory, Col::Armory::bonusDamageFactor, -1},
        {"negative tickets", TableId::Dungeon, Col::Dungeon::tickectsCount, -1},
        {"ticket time NaN", TableId::Dungeon, Col::Dungeon::allTicketsRegenTime, NaN},
        {"negative record", TableId::Dungeon, Col::Dungeon::record, std::string("-5")},
        {"unreadable field health", TableId::EnemySlots, Col::EnemySlots::health, std::string("x")},
        {"field position NaN", TableId::EnemySlots, Col::EnemySlots::position, Vec3{0.f, float(NaN), 0.f}},
    };
    E_User::GetEntity(0).f_gold("39158");
    const auto good = store().SaveState();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes the value planted by the case before; otherwise that one could cause the refusal
        // and hide a missing check.
        ASSERT_TRUE(store().LoadState(good));
        Put(c);
        // SaveState writes the impossible value without complaint, so the refusal below is the
        // work of LoadState.
        const auto bad = store().SaveState();
        // A marker that is in no block. If a refused load had already copied some values, gold
        // would read 39158 or the planted text instead of 1.
        E_User::GetEntity(0).f_gold("1");
        std::string why;
        EXPECT_FALSE(store().LoadState(bad, &why));
        // The reason has to name the offending column, which shows that the intended rule refused
        // the block and not some other one. The same index serves the schema's columns and the
        // row's values.
        EXPECT_NE(why.find(Schema::Get(c.table).columns[size_t(c.column)].name), std::string::npos) << why;
        EXPECT_EQ(E_User::GetEntity(0).f_gold(), "1");
    }
}

// The counterpart of the refusals above: the last accepted value of each range, and odd but legal
// ones such as empty texts. A rule made too strict would refuse good saves and fail here.
TEST_F(SaveValues, TheEdgesOfEachRangeLoad) {
    const Case cases[] = {
        {"top level", TableId::User, Col::User::level, 100},
        {"last stage row", TableId::User, Col::User::majorStageIdx, 1},
        {"the endless stage", TableId::User, Col::User::majorStageIdx, Schema::ENDLESS_STAGE_IDX},
        {"highest stage endless", TableId::User, Col::User::maxMajorStageIdx, Schema::ENDLESS_STAGE_IDX},
        {"boss stage", TableId::User, Col::User::minorStageIdx, 9},
        {"top sword grade", TableId::User, Col::User::swordIdx, 2},
        {"empty health left", TableId::User, Col::User::remainHealth, std::string()},
        {"gold past 64 bits", TableId::User, Col::User::gold, std::string("123456789012345678901234567890")},
        {"forge level 0, read as 1", TableId::Forge, Col::Forge::criticalPropLevel, 0},
        {"top forge level", TableId::Forge, Col::Forge::axeDamageLevel, 100},
        {"top weapon level", TableId::Armory, Col::Armory::level, 100},
        {"a cleared field slot", TableId::EnemySlots, Col::EnemySlots::rewardGold, std::string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(store().LoadFromTexts(FixtureTables()));
        Put(c);
        const auto block = store().SaveState();
        // Loaded a second time so that the planted value is gone from the store and can come back
        // only from the block.
        ASSERT_TRUE(store().LoadFromTexts(FixtureTables()));
        std::string why;
        // Asked separately, since this check judges a block without loading it and has to agree
        // with LoadState.
        EXPECT_TRUE(GameDatabase::IsValidState(block, &why)) << why;
        EXPECT_TRUE(store().LoadState(block, &why)) << why;
        // Compares which type the Value holds, not its content: an int column must come back as an
        // int and a text column as text, even when the text is empty.
        EXPECT_EQ(store().table(c.table).row(0).values[size_t(c.column)].index(), c.value.index());
    }
}

TEST_F(SaveValues, AFileWithAnImpossibleValueIsKeptAsideAndTheBackupLoaded) {
    for (const char* gold : {"-120000000000", "39,158"}) {
        SCOPED_TRACE(gold);
        // Each round needs an empty folder. A .bad-1 left by the first round would satisfy the
        // last check of the second without anything having been put aside.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        db().ResetForTests();
        // Comes after the reset, which puts the authored content back in the store.
        ASSERT_TRUE(store().LoadFromTexts(FixtureTables()));
        db().SetSaveFolder(dir);
        E_User::GetEntity(0).f_gold("39158");
        ASSERT_TRUE(db().Save());
        ASSERT_TRUE(db().Save()); // the good save is now also the backup
        E_User::GetEntity(0).f_gold(gold);
        // Written straight to the save file, so the backup still holds the good 39158.
        ASSERT_TRUE(FileSystem::WriteFileAtomic(db().SaveFilePath(), store().SaveState(), false));

        // Stands for a new process: the store returns to the fixture, and the gold found after
        // Load can only have come from disk.
        db().ResetForTests();
        ASSERT_TRUE(store().LoadFromTexts(FixtureTables()));
        db().SetSaveFolder(dir);
        Log::Capture cap;
        EXPECT_TRUE(db().Load());
        EXPECT_EQ(E_User::GetEntity(0).f_gold(), "39158");
        EXPECT_TRUE(cap.Contains(Log::Level::Error, "User.gold"));
        EXPECT_TRUE(FileSystem::Exists(db().SaveFilePath() + ".bad-1"));
    }
}

TEST_F(SaveValues, TheAuthoredContentIsAGoodSave) {
    // A database of its own, so the shared one keeps the fixture.
    GameDatabase authored;
    if (!Resources::LoadText("tables/Sword")) GTEST_SKIP() << "no authored content";
    ASSERT_TRUE(authored.LoadContent());
    // Authored values are the first state a new game saves. One outside the allowed ranges would
    // make that save unreadable, so the content must pass the same rules.
    const auto block = authored.SaveState();
    std::string why;
    EXPECT_TRUE(authored.LoadState(block, &why)) << why;
}

} // namespace
