#pragma once
// Orthographic camera of the world layer. Its view is orthographicSize world units above and below
// its position, shown in the viewport rectangle of the canvas (fractions, origin bottom-left as
// the viewport is usually given; width/height 1 = the whole canvas).
#include "engine/Component.h"
#include "engine/Math.h"

namespace edgefall {

class Camera final : public Component {
  public:
    float orthographicSize = 6.4f;      // half the view height in world units
    RectF viewport{0.f, 0.f, 1.f, 1.f}; // x, y from the bottom-left, w, h; fractions of the canvas
    Vec2 shakeOffset;                   // world units, added to the position when seeing
    Color backgroundColor{20, 20, 28, 255};
    int depth = 0; // several cameras: lower draws first

    // The camera tagged "MainCamera", else the first active camera of the loaded scene.
    static Camera* main();

    // The viewport in canvas pixels (y down).
    RectF pixelRect() const;
    float pixelsPerUnit() const;
    Vec2 WorldToCanvas(Vec3 world) const;
    Vec3 CanvasToWorld(Vec2 canvas) const;
    // Half extents of the view in world units.
    Vec2 halfExtents() const;
};

} // namespace edgefall
