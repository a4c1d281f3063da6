// Counts heap allocations while a scene with repeating calls, waiting routines, looping tweens
// and drawing runs; steady play must not allocate per frame.
#include "support/CountingNew.h"
#include "support/World.h"

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Routine.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "engine/UIRect.h"
#include "engine/gfx/Renderer.h"

#include <gtest/gtest.h>

namespace edgefall {
namespace {

// Keeps one of each kind of repeating work alive without end, so once started it has nothing left
// to set up.
struct Busy final : Component {
    int ticks = 0, frames = 0, waits = 0;
    bool flag = false;
    Routine Loop() {
        for (;;) {
            co_await WaitForFrame();
            ++frames;
            co_await WaitForSeconds(0.05f);
            // The predicate flips the flag whenever it is asked. The first pass goes false to true
            // and ends at once; the flag stays true, so the next pass is refused once before it
            // ends. Both the immediate and the waiting path are used.
            co_await WaitUntil([this] { return flag = !flag; });
            ++waits;
        }
    }
    void Start() override {
        InvokeRepeating(
            "Tick", [this] { ++ticks; }, 0.f, 0.1f);
        StartCoroutine(Loop());
        ScaleTo(transform(), 2.f, 0.5f).SetLoops(-1, LoopType::Yoyo);
        Sequence(gameObject()).AppendInterval(0.2f).AppendCallback([this] { ++ticks; }).SetLoops(-1);
    }
};

TEST(SteadyStateAllocationTest, FramesOfInvokesRoutinesTweensAndDrawingDoNotAllocate) {
    // Declared before the world, which holds a plain pointer to it and is destroyed first.
    auto renderer = gfx::CreateNullRenderer();
    testing::World world(renderer.get());
    world.Create("cam")->AddComponent<Camera>();
    for (int i = 0; i < 20; ++i) {
        auto* busy = world.Add<Busy>("busy");
        auto* sprite = busy->gameObject().AddComponent<SpriteRenderer>();
        sprite->sprite = "enemy/slime";
        // Runs from 20 down to 1, against the order of creation, so the sprites really have to be
        // sorted.
        sprite->sortingOrder = 20 - i;
    }
    GameObject* canvas = world.Create("ui");
    canvas->AddComponent<Canvas>();
    for (int i = 0; i < 10; ++i) {
        GameObject* row = world.Create("row", &canvas->transform());
        row->AddComponent<UIRect>()->sizeDelta = {300.f, 40.f};
        row->AddComponent<Image>()->color = {40, 40, 40, 255};
        row->AddComponent<Text>()->text = "<color=#ffcc00>12.3K</color> gold";
    }
    world.StepSeconds(2.f); // warm up: every vector has reached its size

    g_Allocations = 0;
    // Counting covers only the 5 s of stepping; building the scene, warming up and the checks may
    // allocate.
    g_Counting = true;
    world.StepSeconds(5.f);
    g_Counting = false;
    EXPECT_EQ(g_Allocations.load(), 0);
    // Guards against an empty pass: a scene in which nothing ran would not allocate either.
    EXPECT_GT(world.scene().FindObjectOfType<Busy>()->waits, 10);
}

} // namespace
} // namespace edgefall
