/*
 * Checks when delayed calls and coroutines run, down to the exact frame. Host offers one small
 * routine for each kind of wait, and each writes a frame number or a step marker into its log. A
 * test starts one, moves the world by a chosen number of frames or seconds and compares the log.
 * The same host is then disabled, deactivated or destroyed to see that its pending work ends with
 * it.
 */
#include "support/World.h"

#include "engine/Routine.h"
#include "engine/Scheduler.h"

#include <gtest/gtest.h>

#include <vector>

namespace edgefall {
namespace {

using testing::WorldTest;

class Host final : public Component {
  public:
    std::vector<int> log;
    bool ready = false;
    bool finished = false;

    Routine Frames() {
        log.push_back(Time::frameCount());
        co_await WaitForFrame();
        log.push_back(Time::frameCount());
        co_await WaitForFrame();
        log.push_back(Time::frameCount());
    }
    Routine Seconds(float s) {
        co_await WaitForSeconds(s);
        log.push_back(Time::frameCount());
    }
    Routine Inner() {
        log.push_back(1);
        co_await WaitForFrame();
        log.push_back(2);
    }
    // Mixes its own markers 0, 3 and 4 with the 1 and 2 of Inner, so the log shows exactly where
    // control passes between caller and callee.
    Routine Outer() {
        log.push_back(0);
        co_await Inner();
        log.push_back(3);
        co_await Inner();
        log.push_back(4);
        finished = true;
    }
    Routine Until() {
        co_await WaitUntil([this] { return ready; });
        log.push_back(Time::frameCount());
    }
    // Has no end of its own, so it stops only when something outside stops it.
    Routine Forever() {
        for (;;) {
            log.push_back(Time::frameCount());
            co_await WaitForFrame();
        }
    }
    Routine EndOfFrame() {
        co_await WaitForEndOfFrame();
        log.push_back(Time::frameCount());
        co_await WaitForEndOfFrame();
        log.push_back(Time::frameCount());
    }
};

class SchedulingTest : public WorldTest {
  protected:
    Host* host = nullptr;
    void SetUp() override { host = world.Add<Host>("host"); }
};

TEST_F(SchedulingTest, InvokeRepeatingCarriesItsOvershootThroughALongFrame) {
    int fired = 0;
    host->InvokeRepeating(
        "Tick", [&] { ++fired; }, 0.f, 0.1f);
    world.Step(1, 0.f);
    EXPECT_EQ(fired, 1) << "a zero delay fires in the same frame";
    // Five calls are owed at once, and the 0.05 s left over must count towards the next one.
    world.Step(1, 0.55f); // 0.1 .. 0.5 were due
    EXPECT_EQ(fired, 6);
    world.Step(1, 0.05f); // 0.6 is due at 0.6
    EXPECT_EQ(fired, 7);
    // Game time goes from 0.6 to 10.6 s, which makes 100 more calls due: 7 + 100 = 107.
    world.StepSeconds(10.f, 0.1f / 3.f); // no drift over many short frames
    EXPECT_EQ(fired, 107);
    EXPECT_TRUE(host->IsInvoking("Tick"));
    host->CancelInvoke("Tick");
    world.Step(10);
    EXPECT_EQ(fired, 107);
    EXPECT_FALSE(host->IsInvoking());
}

TEST_F(SchedulingTest, InvokeOnceRunsAfterItsDelayInGameTime) {
    int fired = 0;
    // At half speed 1.9 s of stepping is 0.95 s of game time, short of the 1 s delay; 0.2 s more
    // makes 1.05 s.
    Time::SetTimeScale(0.5f);
    host->Invoke(
        "Later", [&] { ++fired; }, 1.f);
    world.StepSeconds(1.9f);
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(host->IsInvoking("Later"));
    world.StepSeconds(0.2f);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(host->IsInvoking("Later"));
}

TEST_F(SchedulingTest, InvokesStopWithADisabledDeactivatedOrDestroyedComponent) {
    int a = 0, b = 0, c = 0;
    host->InvokeRepeating(
        "A", [&] { ++a; }, 0.f, 0.1f);
    // The call was due in the very next frame; disabling drops it rather than pausing it, as
    // IsInvoking shows.
    host->SetEnabled(false);
    world.StepSeconds(1.f);
    EXPECT_EQ(a, 0);
    EXPECT_FALSE(host->IsInvoking());

    host->SetEnabled(true);
    host->InvokeRepeating(
        "B", [&] { ++b; }, 0.f, 0.1f);
    host->gameObject().SetActive(false);
    world.StepSeconds(1.f);
    EXPECT_EQ(b, 0);

    host->gameObject().SetActive(true);
    host->InvokeRepeating(
        "C", [&] { ++c; }, 0.5f, 0.1f);
    // Destroyed with the call still in its 0.5 s delay, so not even the first one may fire.
    Destroy(host);
    world.StepSeconds(1.f);
    EXPECT_EQ(c, 0);
}

TEST_F(SchedulingTest, CancelInsideTheCallbackStopsARepeatingCall) {
    int fired = 0;
    host->InvokeRepeating(
        "T",
        [&] {
            if (++fired == 3) host->CancelInvoke();
        },
        0.f, 0.1f);
    // A 5 s frame owes about fifty calls, so the cancel has to take effect inside the catch-up
    // loop and not just after the frame.
    world.Step(1, 5.f);
    EXPECT_EQ(fired, 3);
}

TEST_F(SchedulingTest, RoutineRunsToItsFirstWaitThenOncePerFrame) {
    world.Step(); // frame 1
    // The body runs inside this call up to its first wait, so frame 1 is logged before the next
    // step.
    host->StartCoroutine(host->Frames());
    EXPECT_EQ(host->log, (std::vector<int>{1}));
    world.Step(2);
    EXPECT_EQ(host->log, (std::vector<int>{1, 2, 3}));
}

TEST_F(SchedulingTest, WaitForSecondsFollowsScaledGameTime) {
    host->StartCoroutine(host->Seconds(1.f)); // at frame 0, time 0
    world.Step(59);
    EXPECT_TRUE(host->log.empty());
    world.Step();
    EXPECT_EQ(host->log, (std::vector<int>{60}));

    host->log.clear();
    Time::SetTimeScale(0.5f);
    host->StartCoroutine(host->Seconds(1.f));
    // At half speed 119 steps still fall short of 1 s of game time. The next two steps leave room
    // for rounding, so only the number of entries is checked, not the frame.
    world.Step(119);
    EXPECT_TRUE(host->log.empty());
    world.Step(2);
    EXPECT_EQ(host->log.size(), 1u);
}

TEST_F(SchedulingTest, NestedRoutinesResumeTheirCaller) {
    host->StartCoroutine(host->Outer());
    // Awaiting Inner starts it at once: 0 and 1 are logged before any frame has passed.
    EXPECT_EQ(host->log, (std::vector<int>{0, 1}));
    world.Step();
    // One step ends the first Inner (2), resumes Outer (3) and starts the second Inner (1);
    // returning to the caller costs no extra frame.
    EXPECT_EQ(host->log, (std::vector<int>{0, 1, 2, 3, 1}));
    world.Step();
    EXPECT_TRUE(host->finished);
    // Inner routines must be released as well as the outer one.
    EXPECT_EQ(detail::Scheduler::routineCount(), 0u);
}

TEST_F(SchedulingTest, WaitUntilAndEndOfFrame) {
    host->StartCoroutine(host->Until());
    world.Step(3);
    EXPECT_TRUE(host->log.empty());
    host->ready = true;
    world.Step();
    EXPECT_EQ(host->log, (std::vector<int>{4}));

    host->log.clear();
    host->StartCoroutine(host->EndOfFrame()); // between frames 4 and 5
    world.Step();
    world.Step();
    // The first wait ends with frame 5, the next one to finish, and the second with frame 6, not
    // with the same frame again.
    EXPECT_EQ(host->log, (std::vector<int>{5, 6}));
}

TEST_F(SchedulingTest, RoutinesStopWithTheComponentAndOnRequest) {
    Coroutine c = host->StartCoroutine(host->Forever());
    world.Step(2);
    // One entry from the start itself and one for each of the two steps.
    EXPECT_EQ(host->log.size(), 3u);
    host->StopCoroutine(c);
    world.Step(2);
    EXPECT_EQ(host->log.size(), 3u);

    host->StartCoroutine(host->Forever());
    // Off and on again with no frame between: the routine must end at deactivation, not when a
    // later frame finds the object inactive. The one new entry comes from the start.
    host->gameObject().SetActive(false);
    host->gameObject().SetActive(true);
    world.Step(2);
    EXPECT_EQ(host->log.size(), 4u) << "deactivation stopped it";

    host->StartCoroutine(host->Forever());
    Destroy(host->gameObject());
    world.Step(3);
    EXPECT_EQ(detail::Scheduler::routineCount(), 0u);
}

TEST_F(SchedulingTest, StartOnAnInactiveComponentIsRefused) {
    host->gameObject().SetActive(false);
    // Forever() only creates the routine here; the empty log shows that its body never began.
    EXPECT_FALSE(host->StartCoroutine(host->Forever()));
    EXPECT_TRUE(host->log.empty());
}

} // namespace
} // namespace edgefall
