#include "Fixture.h"
#include "core/TimeUtil.h"

#include <chrono>
#include <ctime>

using namespace edgefall;
using namespace edgefall::testing;

namespace {

class HourlyBackups : public DataTest {
  protected:
    void TearDown() override {
        TimeUtil::SetClock({});
        DataTest::TearDown();
    }
    // The clock at 2030-01-01 00:00 UTC plus the given minutes.
    void At(int minutes) {
        TimeUtil::SetClock([minutes] {
            return std::chrono::system_clock::time_point(std::chrono::seconds(1893456000 + 60 * minutes));
        });
    }
    void SaveGold(const char* gold) {
        E_User::GetEntity(0).f_gold(gold);
        ASSERT_TRUE(db().Save());
    }
    // The gold held by a save file, or "" when it is missing or not a save.
    std::string GoldIn(const std::string& path) {
        const auto bytes = FileSystem::ReadWholeFile(path);
        if (!bytes || !store().LoadState(*bytes)) return "";
        return E_User::GetEntity(0).f_gold();
    }
    std::string Hourly(int n) { return GoldIn(db().HourlyBackupPath(n)); }
};

TEST_F(HourlyBackups, EachKeepsTheLastSaveOfItsHourAndTheOldestIsDropped) {
    // Two saves in the first hour, one in each of the next six; a clock set back is a new hour.
    const std::pair<int, const char*> saves[] = {{0, "1"},   {50, "2"},  {70, "3"},  {130, "4"},
                                                 {190, "5"}, {250, "6"}, {310, "7"}, {260, "8"}};
    for (auto [minute, gold] : saves) {
        At(minute);
        SaveGold(gold);
    }
    EXPECT_EQ(Hourly(1), "8");
    EXPECT_EQ(Hourly(2), "7");
    EXPECT_EQ(Hourly(3), "6");
    EXPECT_EQ(Hourly(4), "5");
    EXPECT_EQ(Hourly(5), "4");
    EXPECT_FALSE(FileSystem::Exists(db().HourlyBackupPath(6)));

    // Within the hour the newest is replaced, the others stay.
    At(265);
    SaveGold("9");
    EXPECT_EQ(Hourly(1), "9");
    EXPECT_EQ(Hourly(2), "7");
}

TEST_F(HourlyBackups, RestoreCopiesABackupOverTheSaveKeepingTheCurrentOneAsTheBackup) {
    At(0);
    SaveGold("100");
    At(60);
    SaveGold("200");
    At(61);
    SaveGold("300"); // a mistaken save in the same hour; the previous hour still has 100
    ASSERT_TRUE(db().RestoreBackup(2));
    EXPECT_EQ(GoldIn(db().SaveFilePath()), "100");
    EXPECT_EQ(GoldIn(FileSystem::BackupPath(db().SaveFilePath())), "300");

    // Refused, and nothing changed: no such backup, out of range, not a save.
    FileSystem::WriteFileAtomic(db().HourlyBackupPath(1), std::string_view("not a save"));
    for (int n : {0, 1, 3, 6}) {
        SCOPED_TRACE(n);
        std::string error;
        EXPECT_FALSE(db().RestoreBackup(n, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(GoldIn(db().SaveFilePath()), "100");
        EXPECT_EQ(GoldIn(FileSystem::BackupPath(db().SaveFilePath())), "300");
    }
}

TEST_F(HourlyBackups, ListShowsLevelStageAndTimeOfEachFileAndNamesABadOne) {
    At(0);
    E_User::GetEntity(0).f_level(2);
    SaveGold("1");
    At(75);
    E_User::GetEntity(0).f_level(3);
    E_User::GetEntity(0).f_minorStageIdx(4);
    SaveGold("2");
    FileSystem::WriteFileAtomic(FileSystem::BackupPath(db().SaveFilePath()), std::string_view("junk"));
    const auto list = db().ListBackups();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].name, "data.bin");
    EXPECT_EQ(list[1].name, "data.bin.bak");
    EXPECT_FALSE(list[1].error.empty());
    EXPECT_EQ(list[2].name, "data.bin.hourly-1");
    EXPECT_EQ(list[2].level, 3);
    EXPECT_EQ(list[2].minorStageIdx, 4);
    EXPECT_TRUE(list[2].error.empty());
    EXPECT_EQ(list[3].name, "data.bin.hourly-2");
    EXPECT_EQ(list[3].level, 2);
    EXPECT_EQ(list[3].minorStageIdx, 0);
    // Shown as the local time the clock read.
    const std::time_t t = 1893456000;
    std::tm tm{};
    localtime_r(&t, &tm);
    EXPECT_EQ(list[3].savedAt, fmt::format("{:04}-{:02}-{:02} {:02}:{:02}", tm.tm_year + 1900, tm.tm_mon + 1,
                                           tm.tm_mday, tm.tm_hour, tm.tm_min));
}

} // namespace
