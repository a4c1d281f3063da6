#pragma once
// Base of the UI drawables (Image, Text): a colour, a raycast switch, and the tint a Button
// lays over it for its states.
#include "engine/Component.h"
#include "engine/Math.h"

namespace edgefall {

class Graphic : public Component {
  public:
    Color color = gfx::WHITE;
    bool raycastTarget = true;
    Color stateTint = gfx::WHITE; // set by a Button
    // colour x state tint, alpha also multiplied by the opacity groups above.
    Color effectiveColor() const;
    // The product of the enabled CanvasGroup alphas from here up.
    float groupAlpha() const;
};

} // namespace edgefall
