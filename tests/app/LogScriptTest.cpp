/*
 * Checks the in-game console: how a message becomes a time-stamped line, which engine log lines it
 * collects, how many it keeps and what its buttons do. Lines arrive by two paths, the console's
 * own Log method and the engine log it listens to, and a message sent by the first must not come
 * back through the second. The wall clock is pinned to a local time because the stamps are part of
 * the compared text.
 */
#include "app/LogScript.h"

#include "core/TimeUtil.h"
#include "engine/Log.h"
#include "support/World.h"

#include <chrono>
#include <ctime>
#include <gtest/gtest.h>
#include <string>

namespace edgefall {
namespace {

// The wall clock at this local time of an ordinary day.
void SetLocalTime(int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 5;
    t.tm_mday = 15;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // Lets mktime work out whether daylight saving applies, so the hour stays the local hour asked
    // for in the machine's time zone.
    t.tm_isdst = -1;
    const auto at = std::chrono::system_clock::from_time_t(std::mktime(&t));
    TimeUtil::SetClock([at] { return at; });
}

class LogScriptTest : public ::testing::Test {
  protected:
    ~LogScriptTest() override { TimeUtil::SetClock({}); }
    testing::World world;
    // Declared after world because members are initialised in that order and this one needs the
    // world.
    LogScript* console = world.Add<LogScript>("Log");
};

TEST_F(LogScriptTest, LineIsTheTaggedMessageAfterThe12HourLocalTime) {
    const struct {
        int h, m, s;
        const char* tag;
        const char* message;
        const char* line;
    } cases[] = {
        {14, 5, 9, "Net", "ok", "\n[02:05:09]::[Net]: ok"},
        {0, 30, 0, "", "midnight", "\n[12:30:00]::midnight"},
        {12, 0, 0, "T", "noon", "\n[12:00:00]::[T]: noon"},
        {9, 59, 59, "", "[kept]", "\n[09:59:59]::[kept]"},
    };
    for (const auto& c : cases) {
        console->ClearLog();
        SetLocalTime(c.h, c.m, c.s);
        Log::Capture capture;
        console->Log(c.tag, c.message);
        EXPECT_EQ(console->text(), c.line) << c.message;
        // Once in the engine log, without the time, and once here (not again through the log).
        ASSERT_EQ(capture.lines().size(), 1u);
        // Cuts the newline (1), the stamp in brackets (10) and the two colons (2), 13 characters
        // in all, which leaves "[Net]: ok" in the first case.
        EXPECT_EQ(capture.lines()[0].text, std::string(c.line).substr(13)) << c.message;
    }
    console->ClearLog();
    console->Log("plain");
    // The clock still stands at the time of the last case, and without a tag no brackets are
    // added.
    EXPECT_EQ(console->text(), "\n[09:59:59]::plain");
}

TEST_F(LogScriptTest, CollectsTheEngineLinesFromInfoUp) {
    SetLocalTime(18, 1, 2);
    // Below Info, so just three of the four lines are collected.
    Log::Debug("chatter");
    Log::Info("saved");
    Log::Warning("slow");
    Log::Error("broken");
    ASSERT_EQ(console->lines().size(), 3u);
    EXPECT_EQ(console->lines()[0].text, "[06:01:02]::saved");
    EXPECT_EQ(console->lines()[1].level, Log::Level::Warning);
    EXPECT_EQ(console->lines()[2].level, Log::Level::Error);

    Destroy(console->gameObject());
    // The step lets the destruction be carried out before the next line is logged.
    world.Step();
    Log::Info("after"); // a console gone hears nothing (and is not called)
}

TEST_F(LogScriptTest, KeepsOnlyTheLastLines) {
    // With 120 lines too many, numbers 0 to 119 drop out and the oldest one kept is 120.
    const std::size_t logged = LogScript::MAX_LINES + 120;
    for (std::size_t i = 0; i < logged; ++i)
        console->Log(std::to_string(i));
    ASSERT_EQ(console->lines().size(), LogScript::MAX_LINES);
    EXPECT_TRUE(console->lines().front().text.ends_with("::120"));
    EXPECT_TRUE(console->lines().back().text.ends_with("::" + std::to_string(logged - 1)));
}

TEST_F(LogScriptTest, ConsoleButtons) {
    console->Log("a");
    console->AddEnter();
    EXPECT_TRUE(console->text().ends_with("::a\n"));
    // Compared with the starting value, so the test holds whether the console starts open or
    // closed.
    const bool shown = console->isShowing;
    console->ShowHideLog();
    EXPECT_EQ(console->isShowing, !shown);
    console->ShowHideLog();
    EXPECT_EQ(console->isShowing, shown);
    console->ClearLog();
    EXPECT_EQ(console->text(), "");
}

} // namespace
} // namespace edgefall
