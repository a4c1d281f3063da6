/*
 * Checks scene loading in the background, from the first progress value to the moment the new
 * scene takes over. Components write their life-cycle calls into one shared list, and comparing
 * that list with an expected one fixes the order across both scenes. The other tests poll the
 * returned operation between steps to see how progress rises and how activation is held back.
 */
#include "support/World.h"

#include "engine/Routine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace edgefall {
namespace {

using testing::WorldTest;

// The list lives outside any component, so entries written while the old scene is torn down can
// still be read. It also outlives a test, which is why its user clears it first.
std::vector<std::string>& Events() {
    static std::vector<std::string> e;
    return e;
}

struct Marker final : Component {
    explicit Marker(std::string n) : name(std::move(n)) {}
    std::string name;
    void Awake() override { Events().push_back(name + ".Awake"); }
    void Start() override { Events().push_back(name + ".Start"); }
    void OnDestroy() override { Events().push_back(name + ".OnDestroy"); }
};

// Watches a background load as the splash screen does: reads progress once a frame.
struct Watcher final : Component {
    std::shared_ptr<AsyncOperation> op;
    Routine Watch() {
        op = SceneManager::LoadSceneAsync("Main");
        Events().push_back("load started");
        while (!op->isDone())
            co_await WaitForFrame();
    }
    void Start() override { StartCoroutine(Watch()); }
    void OnDestroy() override { Events().push_back("Watcher.OnDestroy"); }
};

TEST_F(WorldTest, AsyncLoadRisesOverFramesThenReplacesTheScene) {
    Events().clear();
    SceneManager::Register("Main", [](Scene& s) {
        Events().push_back("build");
        s.CreateObject("a")->AddComponent<Marker>("A");
        s.CreateObject("b")->AddComponent<Marker>("B");
    });
    auto* watcher = world.Add<Watcher>("splash");
    // The watcher dies with its scene; the handle can be asked about that afterwards, the raw
    // pointer cannot.
    Handle<Watcher> ref = watcher;
    world.Step();
    ASSERT_TRUE(watcher->op);
    // Keeps a share of the operation, because watcher->op must not be read once the watcher is
    // gone.
    std::shared_ptr<AsyncOperation> op = watcher->op;
    // The bound ends the test if a load never finishes.
    for (int i = 0; i < 10 && !op->isDone(); ++i)
        world.Step();
    ASSERT_TRUE(op->isDone());
    EXPECT_EQ(op->progress(), 1.f);
    EXPECT_FALSE(ref) << "the splash scene went";
    EXPECT_EQ(SceneManager::activeScene()->name(), "Main");

    world.Step();
    // The new objects are built before the old scene goes, but their Awake calls wait until it has
    // gone, and both Awakes come before either Start.
    EXPECT_EQ(Events(), (std::vector<std::string>{"load started", "build", "Watcher.OnDestroy", "A.Awake",
                                                  "B.Awake", "A.Start", "B.Start"}));
}

TEST_F(WorldTest, AsyncProgressIsObservableBelowNinetyPercent) {
    SceneManager::Register("Main", [](Scene&) {});
    auto op = SceneManager::LoadSceneAsync("Main");
    std::vector<float> seen;
    while (!op->isDone() && seen.size() < 20) {
        // Progress is sampled before each step, so the last sample is the value just before
        // activation: 0.9, never 1.
        seen.push_back(op->progress());
        world.Step();
    }
    ASSERT_GE(seen.size(), 4u);
    int below = 0;
    for (size_t i = 1; i < seen.size(); ++i) {
        EXPECT_GE(seen[i], seen[i - 1]);
        if (seen[i] > 0.f && seen[i] < 0.9f) ++below;
    }
    EXPECT_GE(below, 2);
    EXPECT_FLOAT_EQ(seen.back(), 0.9f);
    EXPECT_EQ(op->progress(), 1.f);
    EXPECT_EQ(SceneManager::LoadSceneAsync("Missing"), nullptr);
}

TEST_F(WorldTest, ActivationCanBeHeld) {
    SceneManager::Register("Main", [](Scene&) {});
    auto op = SceneManager::LoadSceneAsync("Main");
    op->allowSceneActivation = false;
    world.Step(20);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_EQ(SceneManager::activeScene()->name(), "Test");
    op->allowSceneActivation = true;
    world.Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(SceneManager::activeScene()->name(), "Main");
}

} // namespace
} // namespace edgefall
