// The developer's panel and its log console over the real "1.Main", drawn offscreen by the
// software renderer at 720 x 1280. The overlay pass alone (an empty frame begun and finished:
// the ImGui frame built from the panel's sections and the console's lines, and drawn on the
// canvas) with the panel shown and hidden, the console full; and the whole drawn frame of the
// scene beside it, for scale. Hidden, the pass must cost nothing.
#include "AllocCounter.h"
#include "support/FreshGame.h"

#include "app/LogScript.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Overlay.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/gfx/SdlRenderer.h"
#include "scenes/DebugController.h"
#include "scenes/Scenes.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace edgefall;

constexpr float STEP = 1.f / 60.f;
constexpr gfx::Color BG{20, 20, 40, 255};

class PanelOverScene {
  public:
    explicit PanelOverScene(gfx::Renderer* renderer) {
        m_Dir = std::filesystem::temp_directory_path() / "edgefall_bench_debug_panel";
        std::filesystem::remove_all(m_Dir);
        Application::SetPersistentDataPath(m_Dir.string());
        Log::SetConsoleEnabled(false);
        Random::Seed(5);
        testing::ResetGameState();
        PlayerPrefs::SetInt("ALREADY_WATCH_TUTORIAL", 1);
        scenes::SetDebugPanelAtStart(true);
        m_Engine = std::make_unique<Engine>(renderer);
        scenes::RegisterGameScenes();
        SceneManager::LoadScene(scenes::MAIN_SCENE);
        Step(120);
        m_Panel = SceneManager::activeScene()->FindObjectOfType<DebugController>();
        // The console as full as it gets.
        if (LogScript* log = m_Panel ? m_Panel->m_LogScript : nullptr)
            for (std::size_t i = 0; i < LogScript::MAX_LINES; ++i)
                log->Log("Bench", "a line of the console, number " + std::to_string(i));
        Step(2);
    }
    ~PanelOverScene() {
        scenes::SetDebugPanelAtStart(false);
        m_Engine.reset();
        Log::SetConsoleEnabled(true);
        std::filesystem::remove_all(m_Dir);
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i)
            m_Engine->Step(STEP);
    }
    DebugController* panel() const { return m_Panel; }

  private:
    std::filesystem::path m_Dir;
    std::unique_ptr<Engine> m_Engine;
    DebugController* m_Panel = nullptr;
};

std::unique_ptr<gfx::Renderer> Offscreen() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    gfx::SdlRendererOptions options;
    options.assetsRoot = Resources::AssetsRoot();
    options.offscreen = true;
    return gfx::CreateSdlRenderer(options);
}

// The overlay pass over an empty frame; argument 1 shows the panel, 0 hides it, 2 takes it out
// of the pass altogether (a game that never made it).
void BM_DebugOverlayPass(benchmark::State& state) {
    auto renderer = Offscreen();
    if (!renderer) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    PanelOverScene scene(renderer.get());
    if (!scene.panel()) {
        state.SkipWithError("no debug panel in the scene");
        return;
    }
    scene.panel()->m_ShowDebugUI = state.range(0) == 1;
    if (state.range(0) == 2) Overlay::Remove(scene.panel());
    for (int i = 0; i < 3; ++i) { // laid out, font built
        renderer->BeginFrame(BG);
        renderer->EndFrame();
    }
    uint64_t allocs = 0;
    int64_t passes = 0;
    for (auto _ : state) {
        const uint64_t before = bench::AllocationCount();
        renderer->BeginFrame(BG);
        renderer->EndFrame();
        allocs += bench::AllocationCount() - before;
        ++passes;
    }
    state.counters["allocsPerPass"] = passes ? double(allocs) / double(passes) : 0.0;
}
BENCHMARK(BM_DebugOverlayPass)->ArgName("shown")->Arg(2)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The whole frame of "1.Main", played and drawn, with the panel hidden (0) or shown (1).
void BM_MainSceneFrameWithDebugPanel(benchmark::State& state) {
    auto renderer = Offscreen();
    if (!renderer) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    PanelOverScene scene(renderer.get());
    if (!scene.panel()) {
        state.SkipWithError("no debug panel in the scene");
        return;
    }
    scene.panel()->m_ShowDebugUI = state.range(0) != 0;
    scene.Step(3);
    for (auto _ : state)
        scene.Step(1);
}
BENCHMARK(BM_MainSceneFrameWithDebugPanel)->ArgName("shown")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
