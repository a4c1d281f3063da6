#pragma once
// Marks a UI root. Its object covers the whole 720 x 1280 canvas, origin top-left; objects under
// it place themselves by local position in canvas pixels relative to their parent. Canvases draw
// after the world, by sortingOrder (higher on top), and take pointers top first.
#include "engine/Component.h"

namespace edgefall {

class Canvas final : public Component {
  public:
    int sortingOrder = 0;
    void Awake() override; // gives the object a full-canvas UIRect with a top-left pivot
};

} // namespace edgefall
