/*
 * Runs a main camera, a virtual camera and the shake controller in a test world, and checks the
 * camera distance and the life of a shake. A helper wires the three objects together and steps
 * once, so that start-up has run before a test looks at them. A shake request sets the noise gains
 * at once, while the offset on the camera is looked at only after the world has stepped.
 */
#include "ui/CameraShake.h"

#include "engine/Camera.h"
#include "support/World.h"

namespace edgefall {
namespace {

using testing::World;

struct Rig {
    Camera* camera;
    VirtualCamera* rig;
    MainCameraController* controller;
};

Rig MakeRig(World& world, float screenWidth = 720.f, float screenHeight = 1280.f) {
    auto* camera = world.Add<Camera>("Main Camera");
    camera->gameObject().SetTag("MainCamera");
    auto* rig = world.Add<VirtualCamera>("Rig");
    rig->m_Camera = camera;
    auto* controller = world.Add<MainCameraController>("CameraController");
    controller->m_VirtualCamera = rig;
    controller->m_ScreenWidth = screenWidth;
    controller->m_ScreenHeight = screenHeight;
    world.Step(); // Start
    return {camera, rig, controller};
}

TEST(MainCameraController, DistanceFollowsTheScreenShape) {
    EXPECT_FLOAT_EQ(MainCameraController::CameraDistanceFor(1080, 1920), 33.f);
    // Distance grows with height over width, with 33 at 1080 x 1920: 33 * 2340 / 1920 = 40.22.
    EXPECT_NEAR(MainCameraController::CameraDistanceFor(1080, 2340), 40.22f, 0.01f);
    EXPECT_LT(MainCameraController::CameraDistanceFor(1536, 2048), 33.f);

    World world;
    Rig r = MakeRig(world, 1080, 2340);
    EXPECT_NEAR(r.rig->body->m_CameraDistance, 40.22f, 0.01f);
    world.Step();
    // The taller screen sees more of the field above and below, the same width.
    EXPECT_NEAR(r.camera->orthographicSize, 6.4f * 40.22f / 33.f, 0.01f);
}

TEST(MainCameraController, TwoCriticalsInARowGiveOneShakeOfItsOwnLength) {
    World world;
    Rig r = MakeRig(world);
    r.controller->Shake(0.4f, 0.3f);
    EXPECT_TRUE(r.controller->shaking());
    EXPECT_FLOAT_EQ(r.controller->virtualNoise()->m_AmplitudeGain, 0.4f);
    EXPECT_FLOAT_EQ(r.controller->virtualNoise()->m_FrequencyGain, 3.f);
    world.StepSeconds(0.1f);
    EXPECT_NE(r.camera->shakeOffset, Vec2{});
    r.controller->Shake(0.9f, 0.3f); // ignored: neither restarted nor stronger
    EXPECT_FLOAT_EQ(r.controller->virtualNoise()->m_AmplitudeGain, 0.4f);

    int frames = 0;
    // The cap of 100 keeps a shake that never ends from hanging the test; the bounds below then
    // report it.
    while (r.controller->shaking() && frames < 100) {
        world.Step();
        ++frames;
    }
    // 0.3 s at 60 frames a second, counted from the first request: about 12 more frames.
    EXPECT_GE(frames, 11);
    // Had the second request restarted the 0.3 s, about 18 frames would be left here and this
    // bound would fail.
    EXPECT_LE(frames, 14);
    EXPECT_FLOAT_EQ(r.controller->virtualNoise()->m_AmplitudeGain, 0.f);
    EXPECT_FLOAT_EQ(r.controller->virtualNoise()->m_FrequencyGain, 3.f);
    // The gain is already zero, but the camera's offset is checked only after one more step.
    world.Step();
    EXPECT_EQ(r.camera->shakeOffset, Vec2{});
}

TEST(MainCameraController, ZeroDurationShakeEndsAtOnceAndDoesNotBlockTheNext) {
    World world;
    Rig r = MakeRig(world);
    r.controller->Shake(0.4f, 0.f);
    EXPECT_FALSE(r.controller->shaking());
    EXPECT_FLOAT_EQ(r.controller->virtualNoise()->m_AmplitudeGain, 0.f);
    r.controller->Shake(0.4f, 0.3f);
    EXPECT_TRUE(r.controller->shaking());
}

TEST(MainCameraController, InstanceIsFoundInTheSceneOrNothing) {
    World world;
    EXPECT_EQ(MainCameraController::Instance(), nullptr);
    Rig r = MakeRig(world);
    EXPECT_EQ(MainCameraController::Instance(), r.controller);
}

} // namespace
} // namespace edgefall
