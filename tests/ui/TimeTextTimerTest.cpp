/*
 * Checks two countdowns: one that shows its time left as text and counts in tenths of a second,
 * and one that empties a bar and can show the seconds as well. Both are given a duration first and
 * then started with a callback that is due once, when the time is up. The tests move the world's
 * clock to just before and just after an expected moment, so a countdown that ends early or late
 * is caught. Stopping, restarting while running, zero or unreadable durations and a changed time
 * scale are covered too.
 */
#include "ui/TimeText.h"
#include "ui/Timer.h"

#include "engine/FillBar.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <cmath>

namespace edgefall {
namespace {

using testing::World;

// A time text with its label and a count of finished runs. The callback keeps a pointer to this
// object, so it must stay in place while the countdown runs.
struct Countdown {
    World& world;
    Text* text;
    TimeText* timeText;
    int finished = 0;

    explicit Countdown(World& w) : world(w) {
        GameObject* go = w.Create("TimeText");
        text = go->AddComponent<Text>();
        timeText = go->AddComponent<TimeText>();
    }
    void Start() {
        timeText->StartTimer([this] { ++finished; });
    }
};

TEST(TimeTextTest, InitializeHidesAndShowsTheFullTime) {
    World world;
    Countdown c(world);
    const struct {
        double ms;
        int32_t tenths;
        const char* shown;
    } cases[] = {
        {59999.9, 599, "00:59"}, {100.0, 1, "00:00"}, {99.9, 0, "00:00"}, {3725000.0, 37250, "02:05"}};
    for (const auto& k : cases) {
        c.timeText->Initialize(k.ms);
        EXPECT_EQ(c.timeText->totalTime(), k.tenths) << k.ms;
        EXPECT_EQ(c.text->text, k.shown) << k.ms;
        EXPECT_FALSE(c.text->enabled());
    }
    c.timeText->Initialize(1, 2, 5); // hours are not shown
    EXPECT_EQ(c.timeText->totalTime(), 37250);
    EXPECT_EQ(c.text->text, "02:05");
    c.timeText->Initialize(2, 30);
    EXPECT_EQ(c.text->text, "02:30");
}

TEST(TimeTextTest, TwoSecondsTickTwentyTimesThenFinishes) {
    World world;
    Countdown c(world);
    // The argument's type picks the unit: an int is seconds, a double is milliseconds. So 2 means
    // 20 tenths here, while 2.0 would be cut to 0.
    c.timeText->Initialize(2);
    c.Start();
    // The first tick is immediate: one tenth less at once.
    EXPECT_TRUE(c.text->enabled());
    EXPECT_EQ(c.timeText->currTime(), 19);
    EXPECT_EQ(c.text->text, "00:01");
    // After the immediate tick, one follows each 0.1 s. The count reaches 0 at 1.9 s, but the
    // finish comes one tick later, at 2.0 s, so at 1.95 s the text reads zero and the callback is
    // still due.
    world.StepSeconds(1.95f);
    EXPECT_EQ(c.finished, 0);
    EXPECT_EQ(c.timeText->currTime(), 0);
    EXPECT_EQ(c.text->text, "00:00");
    world.StepSeconds(0.1f);
    EXPECT_EQ(c.finished, 1);
    EXPECT_FALSE(c.text->enabled());
    EXPECT_EQ(c.timeText->currTime(), 20); // back to the total
    EXPECT_FALSE(c.timeText->IsInvoking());
    world.StepSeconds(3.f);
    EXPECT_EQ(c.finished, 1);
}

TEST(TimeTextTest, ZeroFinishesOnTheFirstTick) {
    World world;
    Countdown c(world);
    c.timeText->Initialize(0);
    // The first tick runs inside StartTimer, so the callback has been called before Start returns.
    c.Start();
    EXPECT_EQ(c.finished, 1);
    EXPECT_FALSE(c.text->enabled());
    EXPECT_EQ(c.text->text, "00:00");
    EXPECT_FALSE(c.timeText->IsInvoking());
}

// A span beyond 32 bits of tenths (ten years) counts down like any other; a negative or unreadable
// one is no time at all and finishes at once instead of running for ever.
TEST(TimeTextTest, SpansBeyondThirtyTwoBitsAndBadSpans) {
    World world;
    Countdown c(world);
    const double tenYears = 3650.0 * 86400000.0;
    c.timeText->Initialize(tenYears + 2033000.0); // and 33:53
    // That is 3,153,620,330 tenths, above the signed 32-bit limit of 2,147,483,647. Ten years are
    // whole hours, so the text shows just the 33:53 left over.
    EXPECT_EQ(c.timeText->totalTime(), int64_t(3650) * 864000 + 20330);
    c.Start();
    EXPECT_EQ(c.text->text, "33:52");
    // One tick at the start and ten more by 1.0 s take off 11 tenths: 2033.0 s becomes 2031.9 s,
    // which reads 33:51.
    world.StepSeconds(1.05f);
    EXPECT_EQ(c.text->text, "33:51");
    EXPECT_EQ(c.finished, 0);

    for (double bad : {-5000.0, std::nan(""), -1e300}) {
        Countdown d(world);
        d.timeText->Initialize(bad);
        EXPECT_EQ(d.timeText->totalTime(), 0) << bad;
        d.Start();
        EXPECT_EQ(d.finished, 1) << bad;
        EXPECT_EQ(d.text->text, "00:00") << bad;
    }
    Countdown e(world);
    e.timeText->Initialize(-3);
    e.Start();
    EXPECT_EQ(e.finished, 1);
}

TEST(TimeTextTest, SecondStartReplacesTheCallbackWithoutDoublingTheRate) {
    World world;
    Countdown c(world);
    int second = 0;
    c.timeText->Initialize(1);
    c.Start();
    // Starting again while running swaps the callback but takes no extra tick at once. A second
    // ticker beside the first would bring the count below the 4 expected here.
    c.timeText->StartTimer([&] { ++second; });
    world.StepSeconds(0.55f);
    EXPECT_EQ(c.timeText->currTime(), 4); // 10, one at once, five more by 0.5 s
    world.StepSeconds(0.5f);
    EXPECT_EQ(c.finished, 0);
    EXPECT_EQ(second, 1);
}

TEST(TimeTextTest, StopKeepsTimeLeftAndResumes) {
    World world;
    Countdown c(world);
    c.timeText->Initialize(10);
    c.Start();
    world.StepSeconds(2.05f);
    c.timeText->Stop();
    const int32_t left = c.timeText->currTime();
    // 100 tenths less the immediate one and 20 more by 2.0 s. Starting again resumes from 79 with
    // another immediate tick, so 78 follows.
    EXPECT_EQ(left, 79);
    EXPECT_FALSE(c.text->enabled());
    world.StepSeconds(1.f);
    EXPECT_EQ(c.timeText->currTime(), left);
    c.Start();
    EXPECT_EQ(c.timeText->currTime(), left - 1);
}

TEST(TimeTextTest, LongTimerFinishesAfterItsWholeDuration) {
    World world;
    Countdown c(world);
    c.timeText->Initialize(3725);
    c.Start();
    // Runs frame by frame to about 0.1 s before the end, then to 0.1 s past it, so rounding errors
    // added up over more than 200,000 frames may not move the finish further than that.
    world.Step(int(3724.9f * 60), 1.f / 60.f);
    EXPECT_EQ(c.finished, 0);
    world.StepSeconds(0.2f);
    EXPECT_EQ(c.finished, 1);
}

TEST(TimeTextTest, DeactivatedObjectDoesNotTick) {
    World world;
    Countdown c(world);
    c.timeText->Initialize(1);
    c.Start();
    c.timeText->gameObject().SetActive(false);
    world.StepSeconds(2.f);
    EXPECT_EQ(c.finished, 0);
}

// A bar timer with both of its displays attached, the bar and the text for the seconds left.
struct BossTimer {
    FillBar* bar;
    Timer* timer;
    Text* secondsLeft;
    int finished = 0;
    explicit BossTimer(World& w) {
        GameObject* go = w.Create("Timer");
        bar = go->AddComponent<FillBar>();
        timer = go->AddComponent<Timer>();
        timer->m_ProgressBar = bar;
        secondsLeft = w.Create("TimeLeft", &go->transform())->AddComponent<Text>();
        timer->m_TimeText = secondsLeft;
    }
};

TEST(TimerTest, BarEmptiesOverTheDurationAndCallsBackOnce) {
    World world;
    BossTimer t(world);
    t.timer->Initialize(30.f, 0.1f);
    // The bar counts in thousandths of the duration, whatever its length: 15 s of 30 leaves about
    // 500. The tolerance of 2 allows for where the last frame falls.
    EXPECT_EQ(t.bar->maxValue(), 1000);
    EXPECT_EQ(t.bar->value(), 1000);
    t.timer->Play([&] { ++t.finished; });
    EXPECT_EQ(t.bar->value(), 1000);
    world.StepSeconds(15.f);
    EXPECT_NEAR(t.bar->value(), 500, 2);
    world.StepSeconds(14.9f);
    EXPECT_EQ(t.finished, 0);
    world.StepSeconds(0.2f);
    EXPECT_EQ(t.finished, 1);
    EXPECT_LE(t.bar->value(), 0);
    world.StepSeconds(1.f);
    EXPECT_EQ(t.finished, 1);
}

TEST(TimerTest, TimeScaleSlowsTheCountdown) {
    World world;
    BossTimer t(world);
    t.timer->Initialize(10.f, 0.1f);
    Time::SetTimeScale(0.5f);
    t.timer->Play([&] { ++t.finished; });
    world.StepSeconds(15.f);
    EXPECT_EQ(t.finished, 0);
    // At half speed 15 s of world time take 7.5 s off the 10, leaving 2.5. A further 5.1 s take
    // off 2.55, just enough to finish.
    EXPECT_NEAR(t.timer->currValue(), 2.5f, 0.05f);
    world.StepSeconds(5.1f);
    EXPECT_EQ(t.finished, 1);
    // The time scale is shared by the whole process, so it has to be put back or later tests would
    // run at half speed.
    Time::SetTimeScale(1.f);
}

TEST(TimerTest, StopKeepsTheBarAndPlayRestartsFull) {
    World world;
    BossTimer t(world);
    t.timer->Initialize(10.f, 0.1f);
    t.timer->Play({}); // an empty callback is allowed
    world.StepSeconds(4.f);
    t.timer->Stop();
    const int kept = t.bar->value();
    EXPECT_NEAR(kept, 600, 2);
    world.StepSeconds(2.f);
    EXPECT_EQ(t.bar->value(), kept);

    t.timer->Play([&] { ++t.finished; });
    EXPECT_EQ(t.bar->value(), 1000);
    world.StepSeconds(3.f);
    // Both callbacks raise the same counter. The replaced countdown had 7 s left, so if it were
    // still running, finished would already be 1 after the next 9.9 s.
    t.timer->Play([&] { ++t.finished; }); // replaces the running countdown
    world.StepSeconds(9.9f);
    EXPECT_EQ(t.finished, 0);
    world.StepSeconds(0.2f);
    EXPECT_EQ(t.finished, 1);
}

TEST(TimerTest, SecondsLeftFollowTheCountdownStopAndRestart) {
    World world;
    BossTimer t(world);
    t.timer->Initialize(30.f, 0.1f);
    EXPECT_EQ(t.secondsLeft->text, "00:30");
    t.timer->Play([&] { ++t.finished; });
    world.StepSeconds(2.5f);
    EXPECT_EQ(t.secondsLeft->text, "00:27"); // whole seconds, rounded down like every time text
    t.timer->Stop();
    world.StepSeconds(2.f);
    EXPECT_EQ(t.secondsLeft->text, "00:27");
    // Unlike the time text, this timer does not resume after Stop: Play starts again from the full
    // duration.
    t.timer->Play([&] { ++t.finished; });
    EXPECT_EQ(t.secondsLeft->text, "00:30");
    world.StepSeconds(30.1f);
    EXPECT_EQ(t.finished, 1);
    EXPECT_EQ(t.secondsLeft->text, "00:00"); // never below zero on the last frame
}

TEST(TimerTest, ZeroDurationFinishesAtOnceWithAnEmptyBar) {
    World world;
    BossTimer t(world);
    t.timer->Initialize(0.f, 0.1f);
    t.timer->Play([&] { ++t.finished; });
    // No frame has been stepped, so Play itself must call back when there is no time to count.
    EXPECT_EQ(t.finished, 1);
    EXPECT_EQ(t.bar->value(), 0);
}

} // namespace
} // namespace edgefall
