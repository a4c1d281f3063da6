/*
 * Turns a font request into file paths. A given path, or else the environment variable, is
 * returned unchecked and with no bold face; only without both is a fontconfig configuration
 * loaded, queried twice through Match and destroyed again. Match reports the file and, separately,
 * whether it truly fits, so the regular face may be a substitute while the bold one may not.
 */
#include "engine/gfx/FontLocator.h"

#include "engine/Log.h"

#include <cstdlib>
#include <fontconfig/fontconfig.h>
#include <spdlog/fmt/fmt.h>

namespace edgefall::gfx {
namespace {

constexpr const char* FAMILY = "NanumGothic";

// A font can carry several family names, for instance one per language, so they are tried in turn
// until one fits or the list ends.
bool HasFamily(FcPattern* p, const char* family) {
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(p, FC_FAMILY, i, &value) == FcResultMatch; ++i)
        if (FcStrCmpIgnoreCase(value, reinterpret_cast<const FcChar8*>(family)) == 0) return true;
    return false;
}

// The file fontconfig picks for the pattern, and whether it is really of the family asked for
// (fontconfig always answers with something).
std::string Match(FcConfig* config, const char* pattern, bool wantBold, bool& exact) {
    exact = false;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    if (!pat) return {};
    FcConfigSubstitute(config, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pat, &result);
    std::string file;
    if (match) {
        // The string belongs to the matched pattern, so it is copied into file before the pattern
        // is destroyed.
        FcChar8* path = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
            file = reinterpret_cast<char*>(path);
        int weight = 0;
        // A bold request may be answered with a regular face; its weight of 80 is below
        // FC_WEIGHT_BOLD (200), which makes the match inexact.
        const bool boldEnough =
            !wantBold ||
            (FcPatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch && weight >= FC_WEIGHT_BOLD);
        exact = HasFamily(match, FAMILY) && boldEnough;
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    return file;
}

} // namespace

FontPaths LocateFonts(const std::string& explicitPath) {
    if (!explicitPath.empty()) return {explicitPath, {}};
    if (const char* env = std::getenv("EDGEFALL_FONT"); env && *env) return {env, {}};

    FontPaths paths;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) {
        Log::Error("gfx: fontconfig could not be initialised; texts will not be drawn");
        return paths;
    }
    bool exact = false;
    paths.regular = Match(config, FAMILY, false, exact);
    if (paths.regular.empty()) {
        Log::Error(fmt::format("gfx: no font found for {}; texts will not be drawn", FAMILY));
    } else if (!exact) {
        Log::Warning(
            fmt::format("gfx: {} is not installed; using {} (Hangul may not show)", FAMILY, paths.regular));
    }
    bool boldExact = false;
    std::string bold = Match(config, "NanumGothic:weight=bold", true, boldExact);
    if (boldExact && bold != paths.regular) paths.bold = bold;
    FcConfigDestroy(config);
    return paths;
}

} // namespace edgefall::gfx
