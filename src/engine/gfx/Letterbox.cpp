/*
 * Maps points between window pixels and canvas units, working out the viewport anew from the
 * window size on each call, so a resize needs no extra step.
 */
#include "engine/gfx/Letterbox.h"

#include <algorithm>

namespace edgefall::gfx {

RectF LetterboxViewport(float windowWidth, float windowHeight) {
    if (windowWidth <= 0.f || windowHeight <= 0.f) return {0.f, 0.f, 0.f, 0.f};
    // The smaller ratio makes both sides fit: a 1440 x 1280 window gives min(2, 1) = 1, so a 720 x
    // 1280 viewport starting at x = 360.
    const float scale = std::min(windowWidth / float(CANVAS_WIDTH), windowHeight / float(CANVAS_HEIGHT));
    const float w = float(CANVAS_WIDTH) * scale;
    const float h = float(CANVAS_HEIGHT) * scale;
    return {(windowWidth - w) * 0.5f, (windowHeight - h) * 0.5f, w, h};
}

Vec2 CanvasToWindow(Vec2 p, float windowWidth, float windowHeight) {
    const RectF vp = LetterboxViewport(windowWidth, windowHeight);
    return {vp.x + p.x * vp.w / float(CANVAS_WIDTH), vp.y + p.y * vp.h / float(CANVAS_HEIGHT)};
}

std::optional<Vec2> WindowToCanvas(Vec2 p, float windowWidth, float windowHeight, bool clamp) {
    const RectF vp = LetterboxViewport(windowWidth, windowHeight);
    // An empty window has an empty viewport; leaving here, even with clamp set, avoids dividing by
    // zero below.
    if (vp.w <= 0.f || vp.h <= 0.f) return std::nullopt;
    Vec2 c{(p.x - vp.x) * float(CANVAS_WIDTH) / vp.w, (p.y - vp.y) * float(CANVAS_HEIGHT) / vp.h};
    const bool inside = c.x >= 0.f && c.y >= 0.f && c.x <= float(CANVAS_WIDTH) && c.y <= float(CANVAS_HEIGHT);
    if (!inside) {
        if (!clamp) return std::nullopt;
        c.x = std::clamp(c.x, 0.f, float(CANVAS_WIDTH));
        c.y = std::clamp(c.y, 0.f, float(CANVAS_HEIGHT));
    }
    return c;
}

} // namespace edgefall::gfx
