// The lifetime statistics: exact totals kept with the save, a last-minute window that slides on
// game time, the run's counts taken over once, and saves from before them reading zero.
#include "Fixture.h"

#include "core/RunStats.h"
#include "data/StatisticsData.h"

#include <nlohmann/json.hpp>

namespace edgefall::testing {
namespace {

// The fixture's tables with a Statistics table; slot 1 of its armory has no row (counted in
// memory, not stored).
std::map<std::string, std::string> TablesWithStatistics() {
    auto t = FixtureTables();
    std::string rows;
    for (int s = 0; s < StatSource::COUNT; ++s)
        if (s != 1)
            rows += fmt::format(R"({}{{"id": "{}", "name": "{}", "damage": "0", "gold": "0"}})",
                                rows.empty() ? "" : ",\n", Id(12, s), StatSource::RowName(s));
    t["Statistics"] = R"({"table": "Statistics", "rows": [)" + rows + "]}";
    return t;
}

class StatisticsDataTest : public DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        RunStats::Current().Reset();
        ASSERT_TRUE(store().LoadFromTexts(TablesWithStatistics()));
    }
    void TearDown() override {
        RunStats::Current().Reset();
        DataTest::TearDown();
    }
    StatisticsData& stats() { return db().statisticsData(); }
};

TEST_F(StatisticsDataTest, TheLastMinuteSlidesByWholeSecondsAndClearsWhileTotalsStay) {
    StatisticsData& s = stats();
    s.AddDamage(StatSource::TOUCH, BigInteger(100));
    s.Advance(0.5);
    s.AddDamage(StatSource::TOUCH, BigInteger(20)); // the same second as the first
    s.Advance(30.0);
    s.AddDamage(StatSource::TOUCH, BigInteger(3));
    s.AddGold(StatSource::TOUCH, BigInteger(7));
    EXPECT_EQ(s.recentDamage(StatSource::TOUCH), BigInteger(123));
    s.Advance(29.0); // 59.5 s after the first: still in
    EXPECT_EQ(s.recentDamage(StatSource::TOUCH), BigInteger(123));
    s.Advance(0.6); // its second has left the window
    EXPECT_EQ(s.recentDamage(StatSource::TOUCH), BigInteger(3));
    EXPECT_EQ(s.recentGold(StatSource::TOUCH), BigInteger(7));
    s.Advance(30.0);
    EXPECT_TRUE(s.recentDamage(StatSource::TOUCH).IsZero());
    EXPECT_TRUE(s.recentGold(StatSource::TOUCH).IsZero());

    // A long stall in one step empties the window at once; a later hit counts from there.
    s.AddDamage(StatSource::AXES, BigInteger(5));
    s.Advance(1000.0);
    EXPECT_TRUE(s.recentDamage(StatSource::AXES).IsZero());
    s.AddDamage(StatSource::AXES, BigInteger(6));
    EXPECT_EQ(s.recentDamage(StatSource::AXES), BigInteger(6));

    EXPECT_EQ(s.damage(StatSource::TOUCH), BigInteger(123));
    EXPECT_EQ(s.damage(StatSource::AXES), BigInteger(11));
    // Nothing below zero and no unknown source is counted.
    s.AddGold(StatSource::TOUCH, BigInteger(-50));
    s.AddGold(StatSource::COUNT, BigInteger(50));
    s.AddGold(-1, BigInteger(50));
    EXPECT_EQ(s.gold(StatSource::TOUCH), BigInteger(7));
}

TEST_F(StatisticsDataTest, TotalsAndCountsSurviveASaveExactlyAndTheRulesRefuseNegatives) {
    const BigInteger huge = BigInteger::Pow(10, 40) + BigInteger(7); // far past a double's exact range
    stats().AddDamage(0, huge);
    stats().AddDamage(0, BigInteger(1));
    stats().AddGold(StatSource::BOXES, BigInteger(900));
    stats().AddGold(1, BigInteger(5)); // the slot without a row
    RunStats::Current().kills = 12;
    RunStats::Current().bossesCleared = 2;
    RunStats::Current().bossesFailed = 1;
    RunStats::Current().dungeonRuns = 3;
    db().userData().majorStageIdx(1); // the fixture's last stage
    db().userData().minorStageIdx(6);
    ASSERT_TRUE(db().Save());

    // The dump shows what was kept.
    const auto file = FileSystem::ReadFile(db().SaveFilePath());
    ASSERT_TRUE(file.ok());
    const auto dump = nlohmann::json::parse(*db().DumpSaveJson(file.bytes));
    EXPECT_EQ(dump["tables"]["Statistics"]["Slot 0"]["damage"], (huge + BigInteger(1)).ToString());
    EXPECT_EQ(dump["tables"]["User"]["User 0"]["kills"], "12");

    // A new process reads it back.
    RunStats::Current().Reset();
    db().ResetForTests();
    ASSERT_TRUE(store().LoadFromTexts(TablesWithStatistics()));
    db().SetSaveFolder(dir);
    ASSERT_TRUE(db().Load());
    const StatisticsData& s = stats();
    EXPECT_EQ(s.damage(0), huge + BigInteger(1));
    EXPECT_EQ(s.gold(StatSource::BOXES), BigInteger(900));
    EXPECT_TRUE(s.gold(1).IsZero());
    EXPECT_FALSE(s.stored(1));
    EXPECT_TRUE(s.recentDamage(0).IsZero()); // the window is not kept
    EXPECT_EQ(s.kills(), BigInteger(12));
    EXPECT_EQ(s.bossesCleared(), 2);
    EXPECT_EQ(s.bossesFailed(), 1);
    EXPECT_EQ(s.dungeonRuns(), 3);
    EXPECT_EQ(s.bestStage(), 16);

    // A save that says less than nothing is refused as a whole.
    E_Statistics(db().statisticsEntity(), 0).f_gold("-1");
    std::string why;
    EXPECT_FALSE(GameDatabase::IsValidState(store().SaveState(), &why));
    EXPECT_NE(why.find("Statistics.gold"), std::string::npos) << why;
    E_Statistics(db().statisticsEntity(), 0).f_gold("0");
    E_User(db().userEntity(), 0).f_bossesFailed(-1);
    EXPECT_FALSE(GameDatabase::IsValidState(store().SaveState(), &why));
    EXPECT_NE(why.find("User.bossesFailed"), std::string::npos) << why;
}

TEST_F(StatisticsDataTest, RunCountsAreTakenOverOnceAndTheBestStageNeverFalls) {
    StatisticsData& s = stats();
    RunStats::Current().kills = 5;
    RunStats::Current().bossesCleared = 1;
    s.Sync(2, 3);
    s.Sync(2, 3); // nothing new
    EXPECT_EQ(s.kills(), BigInteger(5));
    EXPECT_EQ(s.bossesCleared(), 1);
    EXPECT_EQ(s.bestStage(), 23);
    RunStats::Current().kills = 8;
    s.Sync(0, 0); // a rebirth: back to the first stage
    EXPECT_EQ(s.kills(), BigInteger(8));
    EXPECT_EQ(s.bestStage(), 23);
    s.Sync(0, 0, 5); // a save from before the best stage was kept: the furthest major reached
    EXPECT_EQ(s.bestStage(), 50);
    // The run's counts started again (a new run in the same process): all of them are new.
    RunStats::Current().Reset();
    RunStats::Current().kills = 2;
    s.Sync(0, 0);
    EXPECT_EQ(s.kills(), BigInteger(10));
    // A game put in mid-run counts only what follows.
    s.ForgetRunSoFar();
    RunStats::Current().kills = 3;
    s.Sync(0, 0);
    EXPECT_EQ(s.kills(), BigInteger(11));
}

// A save made by the build before the statistics loads, with all of them at zero.
TEST(StatisticsOldSave, ASaveFromBeforeLoadsWithEveryStatisticAtZero) {
    DatabaseManager& db = DatabaseManager::Instance();
    db.ResetForTests(); // the authored content, the Statistics rows included
    const auto old = FileSystem::ReadFile(std::string(EDGEFALL_SOURCE_DIR) +
                                          "/tests/cli/fixtures/save-from-before-statistics.bin");
    ASSERT_TRUE(old.ok());
    std::string why;
    ASSERT_TRUE(GameDatabase::Instance().LoadState(old.bytes, &why)) << why;
    EXPECT_EQ(db.userData().level(), 3);
    const StatisticsData& s = db.statisticsData();
    for (int source = 0; source < StatSource::COUNT; ++source) {
        SCOPED_TRACE(StatSource::RowName(source));
        EXPECT_TRUE(s.damage(source).IsZero());
        EXPECT_TRUE(s.gold(source).IsZero());
    }
    EXPECT_TRUE(s.stored(0));
    EXPECT_TRUE(s.stored(StatSource::BOOSTS));
    EXPECT_TRUE(s.kills().IsZero());
    EXPECT_EQ(s.bossesCleared() + s.bossesFailed() + s.dungeonRuns() + s.bestStage(), 0);
    db.ResetForTests();
}

} // namespace
} // namespace edgefall::testing
