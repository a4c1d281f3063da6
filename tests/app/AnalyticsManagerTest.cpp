/*
 * Checks what the analytics singleton writes to disk and to the engine log. The fixture points the
 * singleton at a scratch folder and pins the wall clock, the tests call its event and crash
 * methods, and ReadLines parses the files back as JSON, one object per line. Events and crash
 * reports go to separate files, whose paths the manager itself reports. The manager outlives each
 * test, so folder and clock have to be reset in TearDown.
 */
#include "app/AnalyticsManager.h"

#include "core/TimeUtil.h"
#include "engine/Log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace edgefall {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A line that is not complete JSON makes json::parse throw and so fails the test; reading a file
// back is itself the check of its format. A missing file gives an empty vector.
std::vector<json> ReadLines(const std::string& path) {
    std::vector<json> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        out.push_back(json::parse(line));
    return out;
}

class AnalyticsManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folder. The
        // remove_all below clears what an earlier process with the same id may have left.
        m_Dir = fs::temp_directory_path() / ("edgefall-analytics-" + std::to_string(::getpid()));
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir);
        AnalyticsManager::Instance().SetFolder(m_Dir.string());
        // 2015-01-01 00:00:01.5 UTC as the wall clock; the stamp is relative to the epoch.
        TimeUtil::SetClock(
            [] { return std::chrono::system_clock::time_point(std::chrono::milliseconds(1420070401500LL)); });
    }
    void TearDown() override {
        TimeUtil::SetClock({});
        AnalyticsManager::Instance().SetFolder({});
        fs::remove_all(m_Dir);
    }
    fs::path m_Dir;
};

TEST_F(AnalyticsManagerTest, EventsAppendOneObjectPerLine) {
    auto& a = AnalyticsManager::Instance();
    Log::Capture capture;
    a.EventStartGame();
    a.EventEnterStage(3);
    a.EventClearBoss(3);
    a.EventFailBoss(4);
    a.Event("ads_gold_boost");
    a.EventUpgradeSword(7);
    EXPECT_TRUE(capture.Contains(Log::Level::Info, "Start game log"));

    const auto lines = ReadLines(a.analyticsPath());
    // Has to stop the test on a mismatch, because the loop below indexes the six names by the
    // number of lines read.
    ASSERT_EQ(lines.size(), 6u);
    const char* names[] = {"start_game",  "enter_stage_3",  "clear_boss_3",
                           "fail_boss_4", "ads_gold_boost", "sword_level"};
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]["kind"], "event");
        EXPECT_EQ(lines[i]["name"], names[i]);
    }
    // The sword level travels in params under a fixed name, whereas a stage number becomes part of
    // the name: EventEnterStage(3) gives enter_stage_3.
    EXPECT_EQ(lines[5]["params"], (json{{"level", 7}}));
    EXPECT_FALSE(lines[0].contains("params"));
    // Stamped by the game's wall clock (pinned above), not by a clock of its own.
    EXPECT_DOUBLE_EQ(lines[0]["time"].get<double>(), TimeUtil::CurrentMilliseconds());

    a.EventStartGame(); // appends, never truncates
    EXPECT_EQ(ReadLines(a.analyticsPath()).size(), 7u);
}

TEST_F(AnalyticsManagerTest, CrashReportsGoToTheirOwnFileAndTheErrorLog) {
    auto& a = AnalyticsManager::Instance();
    Log::Capture capture;
    a.Log("opened the shop");
    a.CrashLog("Invalid localization file is requested : Localization/localization_en");
    a.CrashLog("Login Failed", "Login Result : Canceled");

    EXPECT_TRUE(capture.Contains(Log::Level::Error, "Invalid localization file is requested"));
    EXPECT_TRUE(capture.Contains(Log::Level::Error, "Login Failed"));
    EXPECT_TRUE(capture.Contains(Log::Level::Error, "Login Result : Canceled"));
    EXPECT_FALSE(capture.Contains(Log::Level::Error, "opened the shop"));

    const auto lines = ReadLines(a.crashPath());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["kind"], "log");
    EXPECT_EQ(lines[0]["message"], "opened the shop");
    EXPECT_EQ(lines[1]["kind"], "crash");
    // The one-argument form leaves "key" out altogether; the two-argument form stores its second
    // text under ERR_MSG.
    EXPECT_FALSE(lines[1].contains("key"));
    EXPECT_EQ(lines[2]["message"], "Login Failed");
    EXPECT_EQ(lines[2]["key"], (json{{"ERR_MSG", "Login Result : Canceled"}}));
    EXPECT_FALSE(fs::exists(a.analyticsPath()));
}

TEST_F(AnalyticsManagerTest, BrokenTextIsStillOneValidLine) {
    auto& a = AnalyticsManager::Instance();
    // The bytes 0xff and 0xfe never occur in UTF-8, and nlohmann's dump throws on them by default.
    // A raw newline would split the record, so the read-back would throw or count two lines.
    a.CrashLog(std::string("bad \xff\xfe bytes\nand a newline"));
    const auto lines = ReadLines(a.crashPath());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["kind"], "crash");
}

TEST_F(AnalyticsManagerTest, UnwritableFolderIsReportedOnceAndDropped) {
    auto& a = AnalyticsManager::Instance();
    // The parent folders do not exist, so the write fails for as long as nobody creates them.
    a.SetFolder((m_Dir / "no" / "such" / "folder").string());
    Log::Capture capture;
    for (int i = 0; i < 5; ++i)
        a.EventEnterStage(i);
    EXPECT_EQ(capture.Count(Log::Level::Warning), 1u);
    // Once writable again, events flow and a later failure is reported again.
    a.SetFolder(m_Dir.string());
    a.EventEnterStage(9);
    EXPECT_EQ(ReadLines(a.analyticsPath()).size(), 1u);
    a.SetFolder((m_Dir / "gone").string());
    a.EventEnterStage(10);
    // Counted since the capture began: one warning for the five events sent to the first folder,
    // one for this folder.
    EXPECT_EQ(capture.Count(Log::Level::Warning), 2u);
}

TEST_F(AnalyticsManagerTest, AnotherUnwritableFolderIsReportedAfresh) {
    // Also what makes the test above pass when the suite is repeated in one process.
    auto& a = AnalyticsManager::Instance();
    Log::Capture capture;
    a.SetFolder((m_Dir / "first" / "missing").string());
    a.EventEnterStage(1);
    a.CrashLog("lost");
    a.SetFolder((m_Dir / "second" / "missing").string());
    a.EventEnterStage(2);
    a.CrashLog("lost again");
    // The events file and the crash file each report their own failure once per folder: 2 files x
    // 2 folders = 4.
    EXPECT_EQ(capture.Count(Log::Level::Warning), 4u);
}

} // namespace
} // namespace edgefall
