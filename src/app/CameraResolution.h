#pragma once
// Letterboxes the camera of its object to a 9:16 portrait frame on screens of other shapes.
#include "engine/Component.h"
#include "engine/Math.h"

namespace edgefall {

class CameraResolution final : public Component {
  public:
    static constexpr float PORTRAIT_RATIO = 0.5625f; // 9 / 16

    // The screen the camera draws on. Defaults to the canvas, which the renderer has already
    // letterboxed into the window, so the viewport stays whole there.
    Vec2 screenSize{float(gfx::CANVAS_WIDTH), float(gfx::CANVAS_HEIGHT)};

    // Viewport (fractions, x/y from the bottom-left) for a screen, starting from `current`:
    // only the two values on the letterboxed axis change.
    static RectF ComputeViewport(float screenWidth, float screenHeight, RectF current);

    void Awake() override; // creation, before the first frame is drawn
};

} // namespace edgefall
