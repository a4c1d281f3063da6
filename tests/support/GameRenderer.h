#pragma once
// The real renderer, offscreen, over the game's own art: for tests that look at a drawn frame.
// Null where SDL cannot make one; the caller skips then.
#include "engine/Resources.h"
#include "engine/gfx/SdlRenderer.h"

#include <cstdlib>
#include <memory>

namespace edgefall::testing {

inline std::unique_ptr<gfx::Renderer> OffscreenGameRenderer() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    gfx::SdlRendererOptions options;
    options.assetsRoot = Resources::AssetsRoot();
    options.offscreen = true;
    return gfx::CreateSdlRenderer(options);
}

} // namespace edgefall::testing
