#pragma once
// The game in a window without a GPU (SDL's offscreen driver, the software renderer), played as
// `--autoplay 8 --seed 1` plays it at fixed steps from a fresh data folder. Shared by the window
// benches: Start() plays the warm-up frames untimed, Play() is one frame.
#include "AutoplayRun.h"

#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/gfx/SdlRenderer.h"
#include "scenes/Autoplayer.h"
#include "scenes/Scenes.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

namespace edgefall::bench {

// Null when SDL cannot open one here.
inline std::unique_ptr<gfx::Renderer> SoftwareWindow(int width, int height) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Log::SetConsoleEnabled(false);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    gfx::SdlRendererOptions options;
    options.assetsRoot = Resources::AssetsRoot();
    options.windowWidth = width;
    options.windowHeight = height;
    auto renderer = gfx::CreateSdlRenderer(options);
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    return renderer;
}

class WindowedGame final {
  public:
    static constexpr float STEP = 1.f / 60.f;

    // beforeStart stores what the run starts with (settings) once the folder is fresh.
    WindowedGame(gfx::Renderer& renderer, std::filesystem::path dir, int warmFrames,
                 std::function<void()> beforeStart = {})
        : m_Renderer(renderer), m_Dir(std::move(dir)), m_WarmFrames(warmFrames),
          m_BeforeStart(std::move(beforeStart)) {}
    ~WindowedGame() {
        m_Engine.reset();
        std::filesystem::remove_all(m_Dir);
    }

    void Start() {
        m_Engine.reset();
        FreshDataFolder(m_Dir);
        if (m_BeforeStart) m_BeforeStart();
        Random::Seed(1);
        m_Engine = std::make_unique<Engine>(&m_Renderer);
        scenes::RegisterGameScenes();
        SceneManager::LoadScene(scenes::SPLASH_SCENE);
        m_Autoplay = std::make_unique<scenes::Autoplayer>(8.0);
        m_Frame = 0;
        while (m_Frame < m_WarmFrames)
            Play();
    }
    void Play() {
        m_Autoplay->BeforeStep(STEP);
        m_Engine->Step(STEP);
        ++m_Frame;
    }
    // Frames played since the start, warm-up included.
    int frame() const { return m_Frame; }

  private:
    gfx::Renderer& m_Renderer;
    std::filesystem::path m_Dir;
    int m_WarmFrames;
    std::function<void()> m_BeforeStart;
    std::unique_ptr<Engine> m_Engine;
    std::unique_ptr<scenes::Autoplayer> m_Autoplay;
    int m_Frame = 0;
};

} // namespace edgefall::bench
