/*
 * Copies the current field values into a fresh gfx::TextStyle, so later edits need another call.
 */
#include "engine/Text.h"

namespace edgefall {

gfx::TextStyle Text::style() const {
    gfx::TextStyle s;
    s.size = fontSize;
    s.color = effectiveColor();
    s.hAlign = hAlign;
    s.vAlign = vAlign;
    s.outlineColor = outlineColor;
    s.outlineWidth = outlineWidth;
    s.wrap = wrap;
    s.bold = bold;
    return s;
}

} // namespace edgefall
