#pragma once
// The game controllers plugged in while the window is open, for their rumble. Controllers come and
// go at any time (hot-plug): SDL announces each through an event, which the window's event loop
// hands here.
#include "engine/Haptics.h"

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
    // A controller added or removed; other events are ignored. True when it was one of those.
    bool Handle(const SDL_Event& event);
    int count() const { return int(m_Open.size()); }

    bool canRumble() const override;
    void Rumble(float strength, int durationMs) override;

  private:
    struct Pad {
        int instance = -1;
        _SDL_GameController* controller = nullptr;
    };
    std::vector<Pad> m_Open;
    bool m_Started = false;
};

} // namespace edgefall::gfx
