#pragma once
// Marks a UI root. Its object covers the whole 720 x 1280 canvas, origin top-left; objects under
// it place themselves by local position in canvas pixels relative to their parent. Canvases draw
// after the world, by sortingOrder (higher on top), and take pointers top first.
#include "engine/Component.h"

#include <vector>

namespace edgefall {

class Canvas final : public Component {
  public:
    Canvas();
    ~Canvas() override;
    int sortingOrder = 0;
    void Awake() override; // gives the object a full-canvas UIRect with a top-left pivot

    // Every canvas that exists, live or not, of every scene, in the order they were made: the
    // interface raycast takes its candidates from here instead of walking the whole scene.
    static const std::vector<Canvas*>& All();
};

} // namespace edgefall
