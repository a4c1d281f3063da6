#pragma once
// The 9:16 canvas fitted into a window of any shape, with black bars on the long side.
#include "engine/gfx/Types.h"

#include <optional>

namespace edgefall::gfx {

// Where the canvas lands in a window of the given size (pixels), centred, aspect kept.
RectF LetterboxViewport(float windowWidth, float windowHeight);

Vec2 CanvasToWindow(Vec2 canvasPoint, float windowWidth, float windowHeight);

// A window point in canvas coordinates. A point in the bars gives nothing, unless clamp is set,
// which pulls it onto the canvas edge (a drag that leaves the canvas still ends on it).
std::optional<Vec2> WindowToCanvas(Vec2 windowPoint, float windowWidth, float windowHeight, bool clamp);

} // namespace edgefall::gfx
