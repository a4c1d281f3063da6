#pragma once
// Finds the font files for text: an explicit path, else $EDGEFALL_FONT, else NanumGothic (which
// covers Latin and Hangul) through fontconfig.
#include <string>

namespace edgefall::gfx {

struct FontPaths {
    std::string regular; // empty when nothing usable was found
    std::string bold;    // empty: embolden the regular face instead
};

FontPaths LocateFonts(const std::string& explicitPath);

} // namespace edgefall::gfx
