// The window's frame schedule, on a made-up clock: no sleeping, no real time.
#include "engine/gfx/FramePacer.h"

#include <gtest/gtest.h>

#include <chrono>

namespace edgefall::gfx {
namespace {

using Clock = FramePacer::Clock;
using std::chrono::microseconds;

// A loop whose frames take `work` and whose sleeps wake `late` after the deadline; returns the
// frames started in `seconds`.
int FramesIn(double seconds, microseconds work, microseconds late, int fps = 60) {
    FramePacer pacer;
    Clock::time_point now{};
    const Clock::time_point end =
        now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    int frames = 0;
    while (now < end) {
        ++frames;
        now += work;
        const Clock::time_point next = pacer.Next(now, fps);
        if (next > now) now = next + late;
    }
    return frames;
}

TEST(FramePacerTest, SleepsThatWakeLateDoNotLowerTheRate) {
    // Each wake-up a fifth of a millisecond late: waiting 1/60 s from each frame's start would
    // give 60 / (1 + 0.012) = 59.3 frames a second; the schedule keeps 60.
    EXPECT_NEAR(FramesIn(10.0, microseconds(3000), microseconds(200)), 600, 1);
    EXPECT_NEAR(FramesIn(10.0, microseconds(3000), microseconds(0), 30), 300, 1);
    // Frames a little slower now and then catch up on the next ones rather than losing time.
    FramePacer pacer;
    const Clock::time_point t0{};
    const auto first = pacer.Next(t0, 60);
    const auto second = pacer.Next(first + microseconds(20000), 60); // 20 ms of work: late
    EXPECT_NEAR(std::chrono::duration<double>(second - first).count(), 1.0 / 60, 1e-6);
}

TEST(FramePacerTest, FarBehindStartsAfreshAndNoRateMeansNoWait) {
    FramePacer pacer;
    Clock::time_point now{};
    pacer.Next(now, 60);
    now += std::chrono::seconds(2); // a stall: the frames missed are not raced through
    const auto next = pacer.Next(now, 60);
    EXPECT_GT(next, now);
    EXPECT_LT(next - now, std::chrono::milliseconds(17));
    EXPECT_EQ(pacer.Next(now, 0), now);
    // A new rate starts its own schedule.
    const auto at30 = pacer.Next(now, 30);
    EXPECT_NEAR(std::chrono::duration<double>(at30 - now).count(), 1.0 / 30, 1e-6);
}

} // namespace
} // namespace edgefall::gfx
