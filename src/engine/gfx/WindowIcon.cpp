/*
 * Walks a short list of SVG files in order of preference and turns the first that loads into a
 * centred icon; one that is absent is passed over quietly, one that fails to load leaves a
 * warning.
 */
#include "engine/gfx/WindowIcon.h"

#include "engine/Log.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <filesystem>
#include <spdlog/fmt/fmt.h>

namespace edgefall::gfx {

SDL_Surface* MakeWindowIcon(const std::string& assetsRoot) {
    for (const char* rel : {"icon/edgefall.svg", "ui/logo.svg"}) {
        const std::string path = (std::filesystem::path(assetsRoot) / rel).string();
        // With an error code the check does not throw: a path that cannot be examined counts as
        // absent.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) continue;
        SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
        // Given both sides, the art is scaled to fit inside them, its shape kept.
        SDL_Surface* art = rw ? IMG_LoadSizedSVG_RW(rw, WINDOW_ICON_SIZE, WINDOW_ICON_SIZE) : nullptr;
        // The SVG loader leaves the stream open, so it is closed here whether or not the art
        // loaded.
        if (rw) SDL_RWclose(rw);
        if (!art) {
            Log::Warning(fmt::format("gfx: cannot read the window icon '{}': {}", path, IMG_GetError()));
            continue;
        }
        SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, WINDOW_ICON_SIZE, WINDOW_ICON_SIZE, 32,
                                                           SDL_PIXELFORMAT_ARGB8888);
        if (icon) {
            SDL_FillRect(icon, nullptr, 0);
            // Copies alpha as it is; blending onto the transparent square would darken
            // half-transparent edges.
            SDL_SetSurfaceBlendMode(art, SDL_BLENDMODE_NONE);
            const int w = std::min(art->w, WINDOW_ICON_SIZE), h = std::min(art->h, WINDOW_ICON_SIZE);
            // Art of 64 x 40 lands at x 0, y 12.
            SDL_Rect at{(WINDOW_ICON_SIZE - w) / 2, (WINDOW_ICON_SIZE - h) / 2, w, h};
            SDL_Rect from{0, 0, w, h};
            SDL_BlitSurface(art, &from, icon, &at);
        }
        SDL_FreeSurface(art);
        return icon;
    }
    Log::Warning(
        fmt::format("gfx: no window icon under '{}' (icon/edgefall.svg or ui/logo.svg)", assetsRoot));
    return nullptr;
}

} // namespace edgefall::gfx
