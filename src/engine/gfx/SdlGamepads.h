#pragma once
// The game controllers plugged in while the window is open: their buttons and left stick become
// the engine's Pad keys, and they rumble. Controllers come and go at any time (hot-plug): SDL
// announces each through an event, which the window's event loop hands here.
#include "engine/Haptics.h"
#include "engine/gfx/EventSink.h"

#include <cstdint>
#include <vector>

union SDL_Event;
struct _SDL_GameController;

namespace edgefall::gfx {

class SdlGamepads final : public RumbleDevice {
  public:
    // Starts SDL's controller support (the controllers present are announced by events); false
    // from ok() when it cannot, and then nothing rumbles.
    SdlGamepads();
    ~SdlGamepads() override; // closes them; no longer the rumble device
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;

    bool ok() const { return m_Started; }
    // The stick counts as pushed past STICK_PRESS of its travel, and let go below STICK_RELEASE
    // (the gap keeps a stick resting near the edge from chattering).
    static constexpr int STICK_PRESS = 16000, STICK_RELEASE = 10000;

    // A controller added or removed, or one's button or stick moved (told to the sink as Pad keys
    // going down and up; a controller pulled out lets go of what it held). Other events are
    // ignored. True when it was one of those.
    bool Handle(const SDL_Event& event, EventSink* sink = nullptr);
    int count() const { return int(m_Open.size()); }

    bool canRumble() const override;
    void Rumble(float strength, int durationMs) override;

  private:
    struct Pad {
        int instance = -1;
        _SDL_GameController* controller = nullptr;
        std::uint32_t buttons = 0; // Pad keys held by buttons, a bit per key past Key::Shift
        std::uint32_t stick = 0;   // and by the stick
    };
    static void Held(Pad& pad, std::uint32_t buttons, std::uint32_t stick, EventSink* sink);
    std::vector<Pad> m_Open;
    bool m_Started = false;
};

} // namespace edgefall::gfx
