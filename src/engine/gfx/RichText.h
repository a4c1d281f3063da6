#pragma once
// Rich-text tag parsing shared by the renderers: <color=#rrggbb>, <color=#rrggbbaa>, </color>,
// <size=N> (pixels, or N% of the current size), </size>, <b>, </b>. Anything else between
// angle brackets is kept as text. Runs point into the source string, so the source must outlive
// them; "\n" ends a line.
#include "engine/gfx/Types.h"

#include <string_view>
#include <vector>

namespace edgefall::gfx {

struct TextRun {
    std::string_view text; // UTF-8, never holds '\n'
    Color color;
    float size = 0.f;
    bool bold = false;
    bool lineBreak = false; // the run is an empty marker: a new line starts here
};

// Appends the runs of src to out (out is cleared first; its capacity is reused). Adjacent text
// with the same style may come as several runs. pixelScale multiplies <size=N> in pixels (a text
// laid out at another scale than the canvas's); sizes in % follow the base size anyway.
void ParseRichText(std::string_view src, Color baseColor, float baseSize, bool baseBold,
                   std::vector<TextRun>& out, float pixelScale = 1.f);

// A font-free estimate of the laid-out size (null renderer, missing font). Empty text is 0 x 0.
Vec2 ApproxMeasureText(std::string_view src, float size, bool bold, float wrapWidth,
                       std::vector<TextRun>& scratch);

// Decodes one UTF-8 code point at text[i], advancing i; malformed bytes give U+FFFD.
char32_t NextCodepoint(std::string_view text, size_t& i);

} // namespace edgefall::gfx
