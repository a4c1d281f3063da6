/*
 * Takes one SceneInstance lookup through a miss, a hit on an inactive object, a replacement and a
 * second miss. The steps share one world and one log capture, so their order matters: each
 * expectation rests on the state left by the step before.
 */
#include "engine/SceneInstance.h"

#include "support/World.h"

namespace edgefall {
namespace {

struct Service final : Component {};

TEST(SceneInstanceTest, FindsHiddenOnesFollowsReplacementsAndReportsAMissOnce) {
    testing::World world;
    SceneInstance<Service> instance{"Service"};
    Log::Capture log;

    EXPECT_EQ(instance.Get(), nullptr);
    EXPECT_EQ(instance.Get(), nullptr);
    EXPECT_EQ(log.Count(Log::Level::Error), 1u) << "a miss is reported once, not per call";
    EXPECT_TRUE(log.Contains(Log::Level::Error, "Service::Instance - no Service in the scene"));

    GameObject* hidden = world.Create("Hidden");
    auto* first = hidden->AddComponent<Service>();
    hidden->SetActive(false);
    EXPECT_EQ(instance.Get(), first) << "inactive objects count";

    Destroy(hidden);
    auto* second = world.Add<Service>("Next");
    EXPECT_EQ(instance.Get(), second) << "one on its way out is passed over at once";
    world.Step();
    EXPECT_EQ(instance.Get(), second);

    Destroy(&second->gameObject());
    world.Step();
    // Drops the first miss from the capture, so the count of 1 below can only come from the new
    // one.
    log.Clear();
    EXPECT_EQ(instance.Get(), nullptr);
    EXPECT_EQ(log.Count(Log::Level::Error), 1u) << "a new miss after a hit is reported again";
}

} // namespace
} // namespace edgefall
