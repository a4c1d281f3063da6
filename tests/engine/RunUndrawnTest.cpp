// Fixed steps played undrawn in batches, one frame drawn between them, the window's events read
// each time: the taps and keys held back, a close obeyed at once.
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "support/QuietRenderer.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <functional>

namespace edgefall {
namespace {

class CountingRenderer final : public testing::QuietRenderer {
  public:
    int drawn = 0, polls = 0;
    std::function<void(gfx::EventSink&)> onPoll;
    void BeginFrame(gfx::Color) override { ++drawn; }
    void PollEvents(gfx::EventSink& sink) override {
        ++polls;
        if (onPoll) onPoll(sink);
    }
};

constexpr float STEP = 1.f / 60.f;

TEST(RunUndrawnTest, EveryStepIsPlayedUndrawnAndTheWindowsTapsAndKeysAreHeldBack) {
    CountingRenderer renderer;
    testing::World world(&renderer);
    renderer.drawn = 0;
    renderer.onPoll = [](gfx::EventSink& sink) {
        sink.OnPointerDown({100.f, 100.f}, 0);
        sink.OnKeyDown(gfx::Key::Escape);
    };
    world.engine().SetInputHeld(true);
    const int before = Time::frameCount();
    int asked = 0;
    world.engine().RunUndrawn(STEP, 0.012, [&asked] { return asked++ < 300; });
    world.engine().SetInputHeld(false);
    EXPECT_EQ(Time::frameCount() - before, 300);
    EXPECT_GE(renderer.polls, 1);
    EXPECT_EQ(renderer.drawn, renderer.polls); // one drawn frame for each time the events were read
    EXPECT_LT(renderer.drawn, 300);
    EXPECT_FALSE(renderer.suspended());
    world.Step();
    EXPECT_FALSE(Input::pointerHeld());
    EXPECT_FALSE(Input::GetKeyDown(gfx::Key::Escape));
}

TEST(RunUndrawnTest, TheWindowsCloseStopsItBeforeAnotherStep) {
    CountingRenderer renderer;
    testing::World world(&renderer);
    renderer.onPoll = [](gfx::EventSink& sink) { sink.OnCloseRequested(); };
    int steps = 0;
    world.engine().RunUndrawn(STEP, 0.012, [&steps] { return ++steps < 1000; });
    EXPECT_EQ(steps, 0);
    EXPECT_TRUE(Application::quitRequested());
    Application::ResetQuit();
}

} // namespace
} // namespace edgefall
