// Rolling the hourly backups never lets a file that fails its checks take the place of a good one.
#include "Fixture.h"
#include "core/TimeUtil.h"

#include <chrono>

using namespace edgefall;
using namespace edgefall::testing;

namespace {

class HourlyBackupChecks : public DataTest {
  protected:
    void TearDown() override {
        TimeUtil::SetClock({});
        DataTest::TearDown();
    }
    void AtHour(int hour) {
        TimeUtil::SetClock([hour] {
            return std::chrono::system_clock::time_point(std::chrono::seconds(1893456000 + 3600 * hour + 60));
        });
    }
    void SaveGold(const char* gold) {
        E_User::GetEntity(0).f_gold(gold);
        ASSERT_TRUE(db().Save());
    }
    std::string Hourly(int n) {
        const auto bytes = FileSystem::ReadWholeFile(db().HourlyBackupPath(n));
        if (!bytes || !store().LoadState(*bytes)) return "";
        return E_User::GetEntity(0).f_gold();
    }
    std::string Text(const std::string& path) { return FileSystem::ReadTextFile(path).value_or("<missing>"); }
    // Gold 1 .. 5 saved in five hours: hourly-1 holds 5, hourly-5 holds 1.
    void FiveHours() {
        const char* golds[] = {"1", "2", "3", "4", "5"};
        for (int h = 0; h < 5; ++h) {
            AtHour(h);
            SaveGold(golds[h]);
        }
        ASSERT_EQ(Hourly(5), "1");
    }
};

TEST_F(HourlyBackupChecks, ABadBackupIsKeptAsideAndTheGoodOnesRollPastIt) {
    // A damaged file and a folder where backups belong: neither is rolled on over the oldest.
    FiveHours();
    const std::string damaged = db().HourlyBackupPath(4);
    ASSERT_TRUE(FileSystem::WriteFileAtomic(damaged, std::string_view("EFDB damaged")));
    std::filesystem::remove(db().HourlyBackupPath(2));
    std::filesystem::create_directories(db().HourlyBackupPath(2));
    AtHour(5);
    SaveGold("6");
    EXPECT_EQ(Hourly(1), "6");
    EXPECT_EQ(Hourly(2), "5");
    EXPECT_EQ(Hourly(4), "3");
    EXPECT_EQ(Hourly(5), "1"); // the oldest good one stays: nothing good was ahead of it
    EXPECT_EQ(Text(damaged + ".bad-1"), "EFDB damaged");
    EXPECT_TRUE(std::filesystem::is_directory(db().HourlyBackupPath(2) + ".bad-1"));
    for (int n = 1; n <= DatabaseManager::HOURLY_BACKUP_COUNT; ++n)
        EXPECT_FALSE(std::filesystem::is_directory(db().HourlyBackupPath(n))) << n;
}

TEST_F(HourlyBackupChecks, ABadNewestIsKeptAsideRatherThanReplacedInTheSameHour) {
    AtHour(0);
    SaveGold("1");
    const std::string newest = db().HourlyBackupPath(1);
    ASSERT_TRUE(FileSystem::WriteFileAtomic(newest, std::string_view("not a save")));
    SaveGold("2");
    EXPECT_EQ(Hourly(1), "2");
    EXPECT_EQ(Text(newest + ".bad-1"), "not a save");
}

} // namespace
