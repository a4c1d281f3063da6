#pragma once
// Where the window stands on the desktop, kept between runs. What was stored may no longer fit
// what is connected (a monitor unplugged, a smaller screen, a settings file edited by hand), so a
// stored place is fitted to the displays before the window opens.
#include <span>

namespace edgefall::gfx {

struct PixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    constexpr bool operator==(const PixelRect&) const = default;
};

struct WindowPlace {
    // The windowed size and place, also while full screen (what leaving full screen returns to).
    int x = 0;
    int y = 0;
    int width = 540;
    int height = 960;
    bool positioned = false; // x and y are known; otherwise centred on the primary display
    bool fullScreen = false;
    constexpr bool operator==(const WindowPlace&) const = default;
};

inline constexpr int MIN_WINDOW_WIDTH = 180;
inline constexpr int MIN_WINDOW_HEIGHT = 320;
// Of a window edge that must lie on some display for the place to be kept: enough to grab it.
inline constexpr int MIN_VISIBLE = 64;

// The place fitted to the usable areas of the displays (the primary first): the size clamped
// between the minimum and the display that shows most of it; a window then not wholly on the
// displays (or cut to fit) moved the least that puts it wholly on that display. A place with too
// little of the window on any display (or none known) centred on the primary display. No displays:
// the size is only kept above the minimum.
WindowPlace FitToDisplays(WindowPlace wanted, std::span<const PixelRect> displays);

} // namespace edgefall::gfx
