#pragma once
// A picture in the world: an image key ("bg/stage_01" names assets/bg/stage_01.svg) or, with no
// key, a solid rectangle of `color`. Drawn by sortingOrder, then hierarchy order.
#include "engine/Component.h"
#include "engine/Math.h"

#include <string>

namespace edgefall {

class SpriteRenderer final : public Component {
  public:
    std::string sprite;       // image key; empty draws a solid rectangle
    Color color = gfx::WHITE; // tint of the image, or the fill colour
    Vec2 size{1.f, 1.f};      // world units, before the object's scale
    Vec2 pivot{0.5f, 0.5f};   // 0..1 of size, y up
    int sortingOrder = 0;
    bool flipX = false;
    bool flipY = false;
};

} // namespace edgefall
