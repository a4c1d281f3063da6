#pragma once
// The window's size, place and full screen, kept in the settings between runs. A window being
// dragged moves many times a second; the settings file is written at most once a second while it
// does, and once more when the game closes.
#include "engine/gfx/WindowPlace.h"

#include <optional>

namespace edgefall {

class WindowPrefs final {
  public:
    static constexpr const char* X = "WINDOW_X";
    static constexpr const char* Y = "WINDOW_Y";
    static constexpr const char* WIDTH = "WINDOW_WIDTH";
    static constexpr const char* HEIGHT = "WINDOW_HEIGHT";
    static constexpr const char* FULL_SCREEN = "WINDOW_FULLSCREEN";
    static constexpr double MIN_INTERVAL = 1.0; // seconds between two writes

    // What was stored; nullopt when no size was (a first run). A stored size without a place
    // opens centred.
    static std::optional<gfx::WindowPlace> Load();
    static void Store(const gfx::WindowPlace& place);

    // The window's newest place at time now (the engine's real seconds): stored at once if the last
    // write is a second old, else held until Tick or Flush.
    void Changed(const gfx::WindowPlace& place, double now);
    void Tick(double now);
    // Stores what is held (on close).
    void Flush();
    bool pending() const { return m_Pending; }

  private:
    gfx::WindowPlace m_Held;
    bool m_Pending = false;
    double m_LastWrite = -MIN_INTERVAL;
};

} // namespace edgefall
