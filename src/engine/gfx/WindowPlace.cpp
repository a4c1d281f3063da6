#include "engine/gfx/WindowPlace.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace edgefall::gfx {
namespace {

std::int64_t Overlap(int a0, int aLen, int b0, int bLen) {
    const std::int64_t lo = std::max<std::int64_t>(a0, b0);
    const std::int64_t hi = std::min<std::int64_t>(std::int64_t(a0) + aLen, std::int64_t(b0) + bLen);
    return std::max<std::int64_t>(0, hi - lo);
}

// Whether every pixel of r lies on some display: the window split along the displays' edges, each
// piece looked up (displays are few, and may overlap or leave gaps between them).
bool OnDisplays(const PixelRect& r, std::span<const PixelRect> displays) {
    std::vector<std::int64_t> xs = {r.x, std::int64_t(r.x) + r.w}, ys = {r.y, std::int64_t(r.y) + r.h};
    for (const PixelRect& d : displays) {
        xs.push_back(d.x);
        xs.push_back(std::int64_t(d.x) + d.w);
        ys.push_back(d.y);
        ys.push_back(std::int64_t(d.y) + d.h);
    }
    std::ranges::sort(xs);
    std::ranges::sort(ys);
    auto covered = [&](std::int64_t x, std::int64_t y) {
        return std::ranges::any_of(displays, [&](const PixelRect& d) {
            return x >= d.x && x < std::int64_t(d.x) + d.w && y >= d.y && y < std::int64_t(d.y) + d.h;
        });
    };
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
        if (xs[i] == xs[i + 1] || xs[i] < r.x || xs[i] >= std::int64_t(r.x) + r.w) continue;
        for (std::size_t j = 0; j + 1 < ys.size(); ++j) {
            if (ys[j] == ys[j + 1] || ys[j] < r.y || ys[j] >= std::int64_t(r.y) + r.h) continue;
            if (!covered(xs[i], ys[j])) return false;
        }
    }
    return true;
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
    if (!home) {
        p.width = width;
        p.height = height;
        p.x = on.x + (on.w - p.width) / 2;
        p.y = on.y + (on.h - p.height) / 2;
        p.positioned = true;
        return p;
    }
    // Kept where the player left it while all of it is on the displays (across two of them, say);
    // a window cut to its display, or with a part off every display, is moved the least that puts
    // it wholly on the one it was mostly on.
    const bool cut = width != p.width || height != p.height;
    p.width = width;
    p.height = height;
    if (cut || !OnDisplays({p.x, p.y, p.width, p.height}, displays)) {
        p.x = std::max(on.x, std::min(p.x, on.x + on.w - p.width));
        p.y = std::max(on.y, std::min(p.y, on.y + on.h - p.height));
    }
    return p;
}

} // namespace edgefall::gfx
