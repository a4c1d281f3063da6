// Rumble: counted always, played only on a connected controller that can; controllers come and
// go while the game runs. SDL's virtual joystick stands in for a real controller.
#include "engine/Haptics.h"
#include "engine/gfx/SdlGamepads.h"
#include "support/VirtualPad.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <vector>

namespace edgefall::gfx {
namespace {

struct Played {
    float strength;
    int ms;
};

class FakeDevice final : public RumbleDevice {
  public:
    bool connected = true;
    std::vector<Played> played;
    bool canRumble() const override { return connected; }
    void Rumble(float strength, int ms) override { played.push_back({strength, ms}); }
};

class HapticsTest : public ::testing::Test {
  protected:
    void TearDown() override {
        Haptics::SetDevice(nullptr);
        Haptics::ResetCount();
    }
};

TEST_F(HapticsTest, RumbleIsCountedAlwaysAndPlayedOnlyWhereItCan) {
    Haptics::Rumble(1.f, 100); // nothing connected, headless
    EXPECT_FALSE(Haptics::available());
    EXPECT_EQ(Haptics::requestCount(), 1);

    FakeDevice pad;
    Haptics::SetDevice(&pad);
    EXPECT_TRUE(Haptics::available());
    Haptics::Rumble(0.5f, 200);
    Haptics::Rumble(7.f, 100000);        // clamped
    Haptics::Rumble(0.f, 200);           // nothing to play
    Haptics::Rumble(0.5f, -5);           // nothing to play
    Haptics::Rumble(std::nanf(""), 200); // nothing to play
    pad.connected = false;
    Haptics::Rumble(1.f, 100);
    EXPECT_FALSE(Haptics::available());
    EXPECT_EQ(Haptics::requestCount(), 7);
    ASSERT_EQ(pad.played.size(), 2u);
    EXPECT_FLOAT_EQ(pad.played[0].strength, 0.5f);
    EXPECT_EQ(pad.played[0].ms, 200);
    EXPECT_FLOAT_EQ(pad.played[1].strength, 1.f);
    EXPECT_EQ(pad.played[1].ms, Haptics::MAX_DURATION_MS);
}

struct VirtualRumble {
    int calls = 0;
    Uint16 low = 0, high = 0;
};

int OnVirtualRumble(void* data, Uint16 low, Uint16 high) {
    auto* r = static_cast<VirtualRumble*>(data);
    ++r->calls;
    r->low = low;
    r->high = high;
    return 0;
}

// Hands the queued controller events to the set, as the window's loop does.
void Deliver(SdlGamepads& pads) {
    SDL_Event ev;
    while (SDL_PollEvent(&ev))
        pads.Handle(ev);
}

TEST_F(HapticsTest, VirtualControllerPluggedInRumblesAndUnpluggedStops) {
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) GTEST_SKIP() << SDL_GetError();
    SdlGamepads pads;
    if (!pads.ok()) GTEST_SKIP() << "no controller support here";
    Haptics::SetDevice(&pads);
    Deliver(pads);
    const int before = pads.count(); // whatever real ones this machine has
    VirtualRumble rumble;
    SDL_VirtualJoystickDesc desc = edgefall::testing::VirtualPadDesc();
    desc.userdata = &rumble;
    desc.Rumble = OnVirtualRumble;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) GTEST_SKIP() << "no virtual joystick: " << SDL_GetError();
    Deliver(pads);
    ASSERT_EQ(pads.count(), before + 1);
    EXPECT_TRUE(Haptics::available());

    // Announced again (SDL repeats the controllers present when its support restarts): opened once.
    SDL_Event again{};
    again.type = SDL_CONTROLLERDEVICEADDED;
    again.cdevice.which = index;
    pads.Handle(again);
    EXPECT_EQ(pads.count(), before + 1);

    Haptics::Rumble(0.5f, 150);
    SDL_GameControllerUpdate();
    EXPECT_EQ(rumble.calls, 1);
    EXPECT_EQ(rumble.low, 32768);
    EXPECT_EQ(rumble.high, 32768);

    SDL_JoystickDetachVirtual(index);
    Deliver(pads);
    EXPECT_EQ(pads.count(), before);
    if (before == 0) {
        EXPECT_FALSE(Haptics::available());
    }
    Haptics::Rumble(0.5f, 150);
    EXPECT_EQ(rumble.calls, 1);
}

} // namespace
} // namespace edgefall::gfx
