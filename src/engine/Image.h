#pragma once
// A UI picture filling its UIRect: an image key, or a solid rectangle of `color` with no key.
// fillAmount draws part of it (bars, dials).
#include "engine/Graphic.h"
#include "engine/gfx/Renderer.h"

#include <string>

namespace edgefall {

class Image final : public Graphic {
  public:
    std::string sprite; // image key; empty = solid colour
    gfx::FillMethod fillMethod = gfx::FillMethod::None;
    int fillOrigin = 0;
    float fillAmount = 1.f;
    bool fillClockwise = true;
    float cornerRadius = 0.f; // solid rectangles only
};

} // namespace edgefall
