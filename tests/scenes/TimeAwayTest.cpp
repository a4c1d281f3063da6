// The time the game was closed is played at start as the same game: caught up, a save ends as
// it would have after as many frames left running untouched, and the window tells what it gained.
#include "scenes/TimeAway.h"
#include "scenes/TimeAwayWindow.h"

#include "core/IntegerUtil.h"
#include "core/RunStats.h"
#include "core/TimeUtil.h"
#include "data/DatabaseManager.h"
#include "data/GameDatabase.h"
#include "data/UserData.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "scenes/RunReport.h"
#include "scenes/Scenes.h"
#include "scenes/TutorialController.h"
#include "support/FreshGame.h"
#include "support/World.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace edgefall {
namespace {

namespace fs = std::filesystem;
using SysClock = std::chrono::system_clock;

SysClock::duration Seconds(double s) {
    return std::chrono::duration_cast<SysClock::duration>(std::chrono::duration<double>(s));
}

// A moment of the save far from any real one, so the machine's clock never takes part.
const SysClock::time_point BASE = SysClock::from_time_t(1797000000);

void ResetAll() {
    testing::ResetGameState();
    scenes::TimeAway::Instance().Reset();
    scenes::RegisterGameScenes();
}

void UseClock(TimeUtil::Clock clock) {
    TimeUtil::SetClock(clock);
    scenes::TimeAway::Instance().SetRealClock(std::move(clock));
}

void CopyFolder(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    for (const auto& e : fs::directory_iterator(from))
        if (e.is_regular_file() && e.path().extension() != ".log")
            fs::copy_file(e.path(), to / e.path().filename(), fs::copy_options::overwrite_existing);
}

// The save block as JSON, as --dump-save shows it.
nlohmann::json Records() {
    const auto json = DatabaseManager::Instance().DumpSaveJson(GameDatabase::Instance().SaveState());
    return json ? nlohmann::json::parse(*json) : nlohmann::json();
}

class TimeAwayTest : public ::testing::Test {
  protected:
    TimeAwayTest() {
        ResetAll();
        m_SaveDir = fs::temp_directory_path() / ("edgefall-away-" + std::to_string(::getpid()));
        fs::remove_all(m_SaveDir);
    }
    ~TimeAwayTest() override {
        ResetAll();
        std::error_code ec;
        fs::remove_all(m_SaveDir, ec);
    }

    // A game played for `seconds` from a new one, saved at the end: the moment of its save.
    SysClock::time_point MakeSave(double seconds, bool tutorialSeen = true) {
        SysClock::time_point saved;
        {
            testing::World world(nullptr, 3);
            if (tutorialSeen) PlayerPrefs::SetInt("ALREADY_WATCH_TUTORIAL", 1);
            UseClock([] { return BASE + Seconds(Time::timeAsDouble()); });
            world.Load(scenes::SPLASH_SCENE);
            world.StepSeconds(float(seconds));
            PlayerPrefs::Save();
            EXPECT_TRUE(DatabaseManager::Instance().Save());
            saved = BASE + Seconds(Time::timeAsDouble());
            CopyFolder(world.dataDir(), m_SaveDir);
        }
        ResetAll();
        return saved;
    }

    // The splash in a fresh world on the save, to the frame that loads it (and decides).
    void StartOnSave(testing::World& world) {
        CopyFolder(m_SaveDir, world.dataDir());
        PlayerPrefs::Unload();
        world.Load(scenes::SPLASH_SCENE);
        for (int i = 0; i < 5 && !scenes::TimeAway::Instance().decided(); ++i)
            world.Step();
    }

    fs::path m_SaveDir;
};

TEST_F(TimeAwayTest, CatchingUpEndsAsLeavingTheGameRunningUntouchedAndTheWindowTellsTheGains) {
    // A player who never closed the tutorial finds it open after the catch-up as after the
    // untouched hours: it holds nothing back in either.
    for (const bool tutorialSeen : {true, false}) {
        SCOPED_TRACE(tutorialSeen ? "tutorial seen" : "tutorial open");
        ResetAll();
        const SysClock::time_point saved = MakeSave(90, tutorialSeen);
        const double away = 25 * 60.0;
        auto& timeAway = scenes::TimeAway::Instance();

        // (a) Started away seconds after the save: caught up.
        nlohmann::json caughtUp;
        int frames = 0;
        int64_t kills = 0;
        {
            testing::World world(nullptr, 7);
            const SysClock::time_point launch = saved + Seconds(away);
            UseClock([launch] { return launch + Seconds(Time::timeAsDouble()); });
            StartOnSave(world);
            ASSERT_TRUE(timeAway.catchingUp());
            EXPECT_NEAR(timeAway.secondsToPlay(), away, 0.1);
            UserData& user = DatabaseManager::Instance().userData();
            const BigInteger gold = user.gold();
            const int exp = user.exp(), level = user.level();
            const double savedAt = user.savedAt();
            frames = timeAway.framesToPlay();
            // Stepped as the game steps it: unseen but for the last frame.
            while (timeAway.catchingUp()) {
                world.engine().SetUnseen(timeAway.framesPlayed() + 1 < timeAway.framesToPlay());
                world.Step();
            }
            EXPECT_FALSE(Engine::unseen());
            ASSERT_TRUE(timeAway.result());
            caughtUp = Records();
            kills = RunStats::Current().kills;

            // The gains are what the records moved by, and the window says them.
            const scenes::TimeAwayGains& g = *timeAway.result();
            EXPECT_EQ(g.gold, user.gold() - gold);
            EXPECT_EQ(g.exp, user.exp() - exp);
            EXPECT_EQ(g.levels, user.level() - level);
            EXPECT_GT(g.stages, 0);
            EXPECT_EQ(g.stages, RunStats::Current().stagesCleared);
            EXPECT_EQ(g.bossesCleared, RunStats::Current().bossesCleared);
            EXPECT_EQ(g.bossesFailed, RunStats::Current().bossesFailed);
            auto* window = world.scene().FindObjectOfType<TimeAwayWindowController>(true);
            ASSERT_NE(window, nullptr);
            EXPECT_TRUE(window->isOpen());
            EXPECT_FALSE(window->overlayShown());
            const std::string& shown = window->m_Gains->text;
            EXPECT_NE(shown.find(IntegerUtil::ConvertToAbbreviation(g.gold)), std::string::npos) << shown;
            EXPECT_NE(shown.find("Levels  +" + std::to_string(g.levels)), std::string::npos) << shown;
            EXPECT_NE(shown.find("Stages cleared  " + std::to_string(g.stages)), std::string::npos) << shown;
            EXPECT_EQ(window->m_Span->text, "Your swords fought on for 25 min");
            auto* tutorial = world.scene().FindObjectOfType<TutorialController>(true);
            ASSERT_NE(tutorial, nullptr);
            EXPECT_EQ(tutorial->isShown(), !tutorialSeen);

            // --report's key holds the same.
            const nlohmann::json report = scenes::RunReport(scenes::RunTimeline{})["timeAway"];
            EXPECT_EQ(report["gold"], g.gold.ToString());
            EXPECT_EQ(report["levels"], g.levels);
            EXPECT_EQ(report["stages"], g.stages);
            EXPECT_EQ(report["bossesFailed"], g.bossesFailed);
            EXPECT_NEAR(report["seconds"].get<double>(), away, 0.1);

            // Afterwards the clock is the real one again: launch plus the game time.
            EXPECT_NEAR(TimeUtil::CurrentMilliseconds() - savedAt, (away + Time::timeAsDouble()) * 1000.0,
                        1.0);
        }
        ResetAll();

        // (b) The same save and seed, the time away off, as many frames left running untouched, the
        // clock running on from the save's moment as it did in (a).
        nlohmann::json untouched;
        {
            testing::World world(nullptr, 7);
            timeAway.SetAllowed(false);
            auto start = std::make_shared<double>(0.0);
            UseClock([saved, start] { return saved + Seconds(Time::timeAsDouble() - *start); });
            StartOnSave(world);
            *start = Time::timeAsDouble();
            ASSERT_FALSE(timeAway.catchingUp());
            world.Step(frames);
            untouched = Records();
            EXPECT_EQ(RunStats::Current().kills, kills);
        }
        // The autosaves' moments agree to the rounding of the save's own moment, everything else
        // to the bit.
        auto& a = caughtUp["tables"]["User"]["Player"];
        auto& b = untouched["tables"]["User"]["Player"];
        EXPECT_NEAR(a["savedAt"].get<double>(), b["savedAt"].get<double>(), 0.01);
        a.erase("savedAt");
        b.erase("savedAt");
        EXPECT_EQ(caughtUp, untouched);
    }
}

// When nothing is played, and how much: the clock set back, a save without its moment, the cap,
// the setting off, --no-time-away, a short absence.
TEST_F(TimeAwayTest, WhatIsPlayedAtStartByTheSavesMomentTheSettingAndTheCommandLine) {
    const SysClock::time_point saved = MakeSave(90);
    const double MAX = scenes::TimeAway::MAX_SECONDS;
    struct Case {
        const char* name;
        double away; // seconds from the save's moment to the start
        int setting; // TIME_AWAY stored; -1: absent
        bool allowed;
        bool oldSave; // the fixture made before saves had a moment (savedAt 0)
        double played;
        bool capped;
    } cases[] = {
        {"two hours", 7200, -1, true, false, 7200, false},
        {"setting on", 7200, 1, true, false, 7200, false},
        {"clock set back", -3600, -1, true, false, 0, false},
        {"a save from before", 7200, -1, true, true, 0, false},
        {"over twelve hours", 20 * 3600, -1, true, false, MAX, true},
        {"setting off", 7200, 0, true, false, 0, false},
        {"--no-time-away", 7200, -1, false, false, 0, false},
        {"under a minute", 59, -1, true, false, 0, false},
        {"just over a minute", 61, -1, true, false, 61, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetAll();
        auto& timeAway = scenes::TimeAway::Instance();
        timeAway.SetAllowed(c.allowed);
        testing::World world(nullptr, 7);
        const SysClock::time_point launch = saved + Seconds(c.away);
        UseClock([launch] { return launch + Seconds(Time::timeAsDouble()); });
        if (c.oldSave) {
            fs::create_directories(world.dataDir());
            fs::copy_file(std::string(EDGEFALL_SOURCE_DIR) +
                              "/tests/cli/fixtures/save-from-before-statistics.bin",
                          fs::path(world.dataDir()) / "data.bin");
        } else {
            CopyFolder(m_SaveDir, world.dataDir());
        }
        PlayerPrefs::Unload();
        if (c.setting >= 0) PlayerPrefs::SetInt(scenes::TimeAway::PREF_KEY, c.setting);
        world.Load(scenes::SPLASH_SCENE);
        for (int i = 0; i < 5 && !timeAway.decided(); ++i)
            world.Step();
        ASSERT_TRUE(timeAway.decided());
        if (c.oldSave) {
            EXPECT_EQ(DatabaseManager::Instance().userData().level(), 3); // it loaded
        }
        EXPECT_EQ(timeAway.catchingUp(), c.played > 0);
        EXPECT_NEAR(timeAway.secondsToPlay(), c.played, 0.1);
        EXPECT_EQ(timeAway.GainsSoFar().capped, c.capped);
        if (c.capped) {
            EXPECT_EQ(TimeAwayWindowController::SpanLine(timeAway.GainsSoFar()),
                      "Your swords fought on for 12 h (the most)");
        }
        if (c.played > 0) {
            timeAway.Stop();
            continue;
        }
        // Nothing played is the plain start: the main scene runs on the real clock, no window,
        // and a save is dated now, even when that is before the last one.
        world.StepSeconds(5.f);
        auto* window = world.scene().FindObjectOfType<TimeAwayWindowController>(true);
        ASSERT_NE(window, nullptr);
        EXPECT_FALSE(window->isOpen());
        EXPECT_FALSE(window->overlayShown());
        EXPECT_EQ(timeAway.ReportJson(), nlohmann::json());
        const double now = TimeUtil::CurrentMilliseconds();
        ASSERT_TRUE(DatabaseManager::Instance().Save());
        EXPECT_NEAR(DatabaseManager::Instance().userData().savedAt(), now, 1.0);
    }
}

// A window closed half way keeps what was played, and the save made on the way out is dated at
// the moment played to: the next start plays the rest, neither more nor less. Past the cap the
// oldest hours are dropped at once, so the rest is what is left of the 12 hours, not another 12
// (quitting and starting again, over and over, used to give endless hours).
TEST_F(TimeAwayTest, StoppedHalfWayTheSaveKeepsTheRestForTheNextStart) {
    constexpr double played = 8 * 60.0;
    const struct {
        double away, rest;
    } cases[] = {{20 * 60.0, 20 * 60.0 - played}, {20 * 3600.0, scenes::TimeAway::MAX_SECONDS - played}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.away);
        const SysClock::time_point saved = MakeSave(90);
        auto& timeAway = scenes::TimeAway::Instance();
        testing::World world(nullptr, 7);
        const SysClock::time_point launch = saved + Seconds(c.away);
        UseClock([launch] { return launch + Seconds(Time::timeAsDouble()); });
        StartOnSave(world);
        ASSERT_TRUE(timeAway.catchingUp());
        const double savedAt = DatabaseManager::Instance().userData().savedAt();
        world.StepSeconds(float(played));
        const BigInteger goldSoFar = DatabaseManager::Instance().userData().gold();
        timeAway.Stop();
        EXPECT_FALSE(timeAway.catchingUp());
        ASSERT_TRUE(timeAway.result());
        EXPECT_FALSE(timeAway.result()->complete);
        EXPECT_NEAR(timeAway.result()->seconds, played, 0.1);
        ASSERT_TRUE(DatabaseManager::Instance().Save());
        const double resaved = DatabaseManager::Instance().userData().savedAt();
        EXPECT_EQ(DatabaseManager::Instance().userData().gold(), goldSoFar);
        // The same moment of the next start: the rest.
        const double nextStart = savedAt + c.away * 1000.0;
        bool capped = true;
        EXPECT_NEAR(scenes::TimeAway::SecondsToPlay(resaved, nextStart, &capped), c.rest, 0.5);
        EXPECT_FALSE(capped);
        auto* window = world.scene().FindObjectOfType<TimeAwayWindowController>(true);
        ASSERT_NE(window, nullptr);
        world.Step();
        EXPECT_FALSE(window->isOpen()); // a stopped catch-up shows no window
    }
}

} // namespace
} // namespace edgefall
