#pragma once
// The window's icon: the game's icon art, rasterised square for the window manager.
#include <string>

struct SDL_Surface;

namespace edgefall::gfx {

inline constexpr int WINDOW_ICON_SIZE = 64;

// <assetsRoot>/icon/edgefall.svg, else <assetsRoot>/ui/logo.svg, fitted into a transparent
// WINDOW_ICON_SIZE square (ARGB8888). Null, with a log line, when neither can be read. The caller
// frees it.
SDL_Surface* MakeWindowIcon(const std::string& assetsRoot);

} // namespace edgefall::gfx
