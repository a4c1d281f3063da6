#pragma once
// A UI text inside its UIRect: rich text with <color=#rrggbb[aa]>, <size=N> and <b> tags.
// raycastTarget is off by default, so labels never swallow taps.
#include "engine/Graphic.h"
#include "engine/gfx/Renderer.h"

#include <string>

namespace edgefall {

class Text final : public Graphic {
  public:
    Text() { raycastTarget = false; }
    std::string text;
    float fontSize = 32.f;
    gfx::HAlign hAlign = gfx::HAlign::Center;
    gfx::VAlign vAlign = gfx::VAlign::Middle;
    Color outlineColor = gfx::BLACK;
    float outlineWidth = 0.f;
    bool wrap = false;
    bool bold = false;

    void SetText(std::string value) { text = std::move(value); }
    gfx::TextStyle style() const; // colour from effectiveColor()
};

} // namespace edgefall
