#pragma once
// Point queries against the enabled 2D colliders of the loaded scene.
#include "engine/Math.h"

namespace edgefall {

class Collider2D;

class Physics final {
  public:
    // The topmost collider under the canvas point seen through the main camera; null when none.
    static Collider2D* Raycast(Vec2 canvasPoint);
    static Collider2D* OverlapPoint(Vec2 worldPoint);
};

} // namespace edgefall
