// Dungeon tickets: how many are held and growing from the one stored moment, the countdown on
// the tab's button, and what a wall clock moved back or forward does to them.
#include "core/TimeUtil.h"
#include "data/DatabaseManager.h"
#include "data/DungeonData.h"
#include "dungeon/DungeonController.h"
#include "dungeon/DungeonTicketButton.h"
#include "engine/Button.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "support/FreshGame.h"
#include "support/World.h"
#include "ui/TimeText.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>

namespace edgefall {
namespace {

using testing::World;
constexpr double INTERVAL = 1800.0 * 1000.0; // the scene's half hour, in ms
constexpr int64_t HOUR = 3600LL * 1000;
constexpr int64_t YEAR = 365LL * 24 * HOUR;

TEST(TicketCount, GrowingIsOneForEveryIntervalBegunAndNeverAboveTheMaximum) {
    struct Case {
        double remaining;
        int growing;
    };
    const Case cases[] = {
        {-1.0, 0},
        {0.0, 0},
        {1.0, 1},
        // Spent this very moment: one growing, so the tab shows 4 / 5 at once.
        {INTERVAL, 1},
        {INTERVAL + 1.0, 2},
        {1.5 * INTERVAL, 2},
        {5.0 * INTERVAL, 5},
        {5.0 * INTERVAL + 1.0, 5},
        {double(YEAR), 5},
        {std::numeric_limits<double>::infinity(), 5},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DungeonTicketButton::GrowingCount(c.remaining, INTERVAL, 5), c.growing) << c.remaining;
}

class TicketsTest : public ::testing::Test {
  protected:
    TicketsTest() {
        testing::ResetGameState();
        TimeUtil::SetClock(
            [this] { return std::chrono::system_clock::time_point(std::chrono::milliseconds(m_NowMs)); });
    }
    ~TicketsTest() override {
        m_World.reset();
        testing::ResetGameState();
    }

    static DungeonData& row() { return DatabaseManager::Instance().maxDamageDungeonData(); }
    static double now() { return TimeUtil::CurrentMilliseconds(); }

    // A fresh game start: a new controller and ticket button read the stored row. The row itself
    // lives in the database manager, as it does between two runs of the game.
    void Launch(float intervalSeconds = 1800.f) {
        m_World.reset();
        m_World = std::make_unique<World>();
        m_Controller = m_World->Add<DungeonController>("DungeonController");
        GameObject* buttonGO = m_World->Create("TicketButton");
        m_Button = buttonGO->AddComponent<DungeonTicketButton>();
        m_Button->m_TimerId = "MAX_DAMAGE_TICKET";
        m_Button->m_TicketRegenInterval = intervalSeconds;
        m_Button->m_Button = buttonGO->AddComponent<Button>();
        m_Button->m_TicketText = m_World->Add<Text>("Tickets");
        m_Time = m_World->Add<Text>("Time");
        m_Button->m_TimeText = m_Time->gameObject().AddComponent<TimeText>();
        m_Button->m_TimeText->m_Text = m_Time;
        m_Button->m_TimerHost = m_Controller;
        m_Controller->m_ButtonMaxDamage = m_Button;
        m_World->Step();
    }
    // Moves the wall clock, then plays a tenth of a second: one tick of the countdown.
    void Pass(int64_t ms) {
        m_NowMs += ms;
        m_World->StepSeconds(DungeonTicketButton::TICK + World::STEP);
    }
    bool countdownShown() const { return m_Time->gameObject().activeSelf(); }

    int64_t m_NowMs = 1'800'000'000'000LL;
    std::unique_ptr<World> m_World;
    DungeonController* m_Controller = nullptr;
    DungeonTicketButton* m_Button = nullptr;
    Text* m_Time = nullptr;
};

// The tab opened with the last ticket 1.5 intervals away: two growing; half an interval later
// one is back; at the stored moment all five are, the countdown is hidden and stops.
TEST_F(TicketsTest, OpenCountdownCountsTicketsBackAndStopsWhenAllAreHome) {
    Launch();
    row().allTicketsRegenTime(now() + 1.5 * INTERVAL);
    m_Controller->ShowView(true);
    EXPECT_EQ(m_Button->m_TicketText->text, "3 / 5");
    EXPECT_EQ(row().ticketsCount(), 3);
    EXPECT_TRUE(countdownShown());
    EXPECT_EQ(m_Time->text, "Next in 15 min");

    Pass(int64_t(0.5 * INTERVAL) + 50);
    EXPECT_EQ(m_Button->m_TicketText->text, "4 / 5");
    EXPECT_EQ(row().ticketsCount(), 4) << "stored as it grows back, the tab open or not";
    EXPECT_TRUE(m_Button->isCounting());

    Pass(int64_t(INTERVAL));
    EXPECT_EQ(m_Button->m_TicketText->text, "5 / 5");
    EXPECT_EQ(row().ticketsCount(), 5);
    EXPECT_FALSE(countdownShown());
    EXPECT_FALSE(m_Button->isCounting());
}

// Below a minute the seconds are shown, from a minute up the minutes.
TEST_F(TicketsTest, CountdownTextIsSecondsBelowAMinuteAndMinutesAbove) {
    struct Case {
        float interval;
        double remaining;
        const char* text;
    };
    const Case cases[] = {
        {60.f, 59'500.0, "Next in 59 s"},    {60.f, 1'000.0, "Next in 1 s"},
        {600.f, 599'500.0, "Next in 9 min"}, {600.f, 61'000.0, "Next in 1 min"},
        {600.f, 59'000.0, "Next in 59 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Launch(c.interval);
        row().allTicketsRegenTime(now() + c.remaining);
        m_Controller->ShowView(true);
        EXPECT_EQ(m_Time->text, c.text);
        EXPECT_EQ(m_Button->m_TicketText->text, "4 / 5");
    }
}

// Coming back after the growing tickets are all home: the tab shows and stores 5.
TEST_F(TicketsTest, TicketsGrowBackWhileTheGameIsClosed) {
    row().ticketsCount(3);
    row().allTicketsRegenTime(now() + 1.5 * INTERVAL);
    m_World.reset();
    m_NowMs += int64_t(2.5 * INTERVAL);
    Launch();
    EXPECT_EQ(row().ticketsCount(), 5) << "counted on start, before the tab is ever opened";
    m_Controller->ShowView(true);
    EXPECT_EQ(m_Button->m_TicketText->text, "5 / 5");
    EXPECT_FALSE(countdownShown());
    EXPECT_TRUE(m_Button->m_Button->interactable);
}

// The wall clock moved between two runs of the game, with two tickets growing. Never more than
// five grow, never fewer than none are held, and five intervals from the start all are back.
TEST_F(TicketsTest, ClockMovedBetweenRunsNeverStrandsTheTickets) {
    struct Case {
        const char* name;
        int64_t shift;
        int held;
    };
    const Case cases[] = {
        {"back an hour", -HOUR, 1}, // 1.5 + 2 intervals to go: four growing
        {"back a year", -YEAR, 0},  // as far as every ticket growing from now
        {"forward ten years", 10 * YEAR, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        row().ticketsCount(3);
        row().allTicketsRegenTime(now() + 1.5 * INTERVAL);
        m_World.reset();
        m_NowMs += c.shift;
        Launch();
        EXPECT_EQ(m_Controller->CurrentTickets(), c.held);
        EXPECT_EQ(row().ticketsCount(), c.held);
        EXPECT_LE(row().allTicketsRegenTime(), now() + 5 * INTERVAL);
        m_Controller->ShowView(true);
        EXPECT_EQ(m_Button->spawningTicketsCount(), 5 - c.held);
        EXPECT_EQ(m_Button->m_Button->interactable, c.held > 0);

        // The countdown ends: five intervals on, every ticket is back, in this run or the next.
        m_World.reset();
        m_NowMs += int64_t(5 * INTERVAL);
        Launch();
        EXPECT_EQ(m_Controller->CurrentTickets(), 5);
        m_Controller->ShowView(true);
        EXPECT_FALSE(countdownShown());
    }
}

// A clock set forward while the countdown runs brings every growing ticket back at the next
// tick, not one of them.
TEST_F(TicketsTest, ClockSetForwardDuringTheCountdownBringsEveryTicketBack) {
    Launch();
    row().allTicketsRegenTime(now() + 2.5 * INTERVAL);
    m_Controller->ShowView(true);
    ASSERT_EQ(m_Button->m_TicketText->text, "2 / 5");
    Pass(10 * YEAR);
    EXPECT_EQ(m_Button->m_TicketText->text, "5 / 5");
    EXPECT_EQ(row().ticketsCount(), 5);
    EXPECT_FALSE(m_Button->isCounting());
}

// With none held the entry cannot be pressed and is greyed; the shop's refill gives 5 and no
// countdown.
TEST_F(TicketsTest, NoTicketGreysTheEntryAndTheRefillGivesFive) {
    Launch();
    row().allTicketsRegenTime(now() + 5 * INTERVAL);
    m_Controller->ShowView(true);
    EXPECT_FALSE(m_Button->m_Button->interactable);
    EXPECT_EQ(m_Button->m_TicketText->color, (Color{128, 128, 128, 255}));
    row().allTicketsRegenTime(0);
    row().ticketsCount(5);
    m_Controller->ShowView(true);
    EXPECT_TRUE(m_Button->m_Button->interactable);
    EXPECT_EQ(m_Button->m_TicketText->color, gfx::WHITE);
    EXPECT_EQ(m_Button->m_TicketText->text, "5 / 5");
    EXPECT_FALSE(countdownShown());
}

TEST_F(TicketsTest, AButtonWithoutATimerIdIsReportedAndStillWorks) {
    Log::Capture log;
    m_World = std::make_unique<World>();
    auto* button = m_World->Add<DungeonTicketButton>("TicketButton");
    m_World->Step();
    EXPECT_TRUE(log.Contains(Log::Level::Error, "DungeonTicketButton에 timerId를 반드시 할당해야 함"));
    row().allTicketsRegenTime(now() + 0.5 * INTERVAL);
    button->InitTimer(row().allTicketsRegenTime());
    EXPECT_EQ(button->GetCurrentTicketsCount(), 4);
    EXPECT_TRUE(button->isCounting());
}

} // namespace
} // namespace edgefall
