#pragma once
// The part of a rectangle a radial fill leaves, shared by filled images and filled solid
// rectangles so the two sweep alike.
#include "engine/gfx/Renderer.h"

#include <vector>

namespace edgefall::gfx {

// Points on the edge of a w x h rectangle, relative to its centre, from the fill's origin
// direction through the corners swept to the end of the sweep of amount (0..1). With the
// centre they make a triangle fan.
void RadialOutline(float w, float h, const Fill& fill, float amount, std::vector<Vec2>& out);

} // namespace edgefall::gfx
