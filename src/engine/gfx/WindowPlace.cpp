#include "engine/gfx/WindowPlace.h"

#include <algorithm>
#include <cstdint>

namespace edgefall::gfx {
namespace {

std::int64_t Overlap(int a0, int aLen, int b0, int bLen) {
    const std::int64_t lo = std::max<std::int64_t>(a0, b0);
    const std::int64_t hi = std::min<std::int64_t>(std::int64_t(a0) + aLen, std::int64_t(b0) + bLen);
    return std::max<std::int64_t>(0, hi - lo);
}

} // namespace

WindowPlace FitToDisplays(WindowPlace wanted, std::span<const PixelRect> displays) {
    WindowPlace p = wanted;
    p.width = std::max(p.width, MIN_WINDOW_WIDTH);
    p.height = std::max(p.height, MIN_WINDOW_HEIGHT);
    if (displays.empty()) return p;

    // How much of the window a display shows, 0 when too little to grab it.
    auto shown = [&p](const PixelRect& d) -> std::int64_t {
        const std::int64_t ox = Overlap(p.x, p.width, d.x, d.w), oy = Overlap(p.y, p.height, d.y, d.h);
        if (ox < std::min(MIN_VISIBLE, p.width) || oy < std::min(MIN_VISIBLE, p.height)) return 0;
        return ox * oy;
    };
    // The display that shows most of the window; a window on none of them goes to the primary.
    const PixelRect* home = nullptr;
    if (p.positioned) {
        std::int64_t best = 0;
        for (const PixelRect& d : displays)
            if (const std::int64_t a = shown(d); a > best) {
                best = a;
                home = &d;
            }
    }
    const PixelRect& on = home ? *home : displays.front();
    const int width = std::clamp(p.width, MIN_WINDOW_WIDTH, std::max(MIN_WINDOW_WIDTH, on.w));
    const int height = std::clamp(p.height, MIN_WINDOW_HEIGHT, std::max(MIN_WINDOW_HEIGHT, on.h));
    // Kept where the player left it, partly off the display or not; only its top edge, which
    // carries the title bar to drag it by, is never above the display. A side made to fit the
    // display is moved wholly onto it.
    if (home) {
        if (width != p.width) p.x = std::clamp(p.x, on.x, on.x + on.w - width);
        if (height != p.height) p.y = std::clamp(p.y, on.y, on.y + on.h - height);
        p.y = std::max(p.y, on.y);
    }
    p.width = width;
    p.height = height;
    // A window made smaller may have left the display it was on.
    if (!home || shown(on) == 0) {
        p.x = on.x + (on.w - p.width) / 2;
        p.y = on.y + (on.h - p.height) / 2;
        p.positioned = true;
    }
    return p;
}

} // namespace edgefall::gfx
