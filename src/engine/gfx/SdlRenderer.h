#pragma once
// The SDL2 drawing backend: a portrait window with the canvas letterboxed into it, or an
// offscreen 720 x 1280 software surface (screenshots, tests). Works with SDL_VIDEODRIVER=offscreen.
#include "engine/gfx/Renderer.h"
#include "engine/gfx/WindowPlace.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace edgefall::gfx {

struct SdlRendererOptions {
    // Folder that image keys are relative to ("bg/stage_01" -> <assetsRoot>/bg/stage_01.svg).
    std::string assetsRoot;
    bool offscreen = false;
    int windowWidth = 540;
    int windowHeight = 960;
    // The remembered window, fitted to the displays; when set, windowWidth and windowHeight do
    // not count.
    std::optional<WindowPlace> place;
    std::string windowTitle = "Edgefall";
    // Empty: $EDGEFALL_FONT, else NanumGothic through fontconfig.
    std::string fontPath;
    std::size_t imageBudgetBytes = 192u << 20;
    std::size_t textBudgetBytes = 32u << 20;
};

// Null (with a log line) when SDL cannot give a renderer at all.
std::unique_ptr<Renderer> CreateSdlRenderer(const SdlRendererOptions& options);

} // namespace edgefall::gfx
