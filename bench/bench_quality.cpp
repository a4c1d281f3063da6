// Low and high quality: one drawn frame of the busy main scene (fever over a full field, every
// armory slot open) at 600 x 1066 and at 1080 x 1920, on the offscreen canvas and on a GL window
// (the offscreen video driver; skipped where there is no GL). Low quality draws under a third of
// the pixels; the counters say how many, and how many heap allocations a frame makes.
#include "AllocCounter.h"
#include "AutoplayRun.h"
#include "BusyBattle.h"
#include "WindowedGame.h"
#include "support/FreshGame.h"

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/gfx/SdlRenderer.h"
#include "scenes/Autoplayer.h"
#include "scenes/Scenes.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace edgefall;

constexpr float STEP = 1.f / 60.f;

void BM_BusyBattleDrawnAtResolution(benchmark::State& state) {
    const bool gl = state.range(0) != 0;
    const int w = int(state.range(1)), h = int(state.range(2));
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Log::SetConsoleEnabled(false);
    gfx::SdlRendererOptions options;
    options.assetsRoot = Resources::AssetsRoot();
    options.offscreen = !gl;
    options.windowWidth = 540;
    options.windowHeight = 960;
    if (gl) SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    auto renderer = gfx::CreateSdlRenderer(options);
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    if (!renderer || (gl && std::string(renderer->drawingPath()) != "gpu")) {
        state.SkipWithError(gl ? "no GL renderer" : "no offscreen renderer");
        return;
    }
    const auto dir = std::filesystem::temp_directory_path() / "edgefall_bench_quality";
    bench::StartReturningPlayer(dir, 3);
    {
        Engine engine(renderer.get());
        scenes::RegisterGameScenes();
        SceneManager::LoadScene(scenes::MAIN_SCENE);
        auto step = [&] { engine.Step(STEP); };
        for (int i = 0; i < 2; ++i)
            step();
        Scene& scene = *SceneManager::activeScene();
        auto* enemies = scene.FindObjectOfType<EnemyController>();
        auto* fever = scene.FindObjectOfType<FeverGauge>();
        bench::StartFeverWithAFullField(enemies, fever, step);
        const BigInteger health = BigInteger::Pow(10, 15);
        bench::KeepBusyBattleAlive(enemies, health);
        Screen::SetResolution(w, h); // after the settings applied the stored quality
        for (int i = 0; i < 300; ++i)
            step();
        renderer->ResetStats();
        uint64_t allocs = 0;
        int64_t frames = 0;
        for (auto _ : state) {
            if (fever) fever->SetValue(1.f);
            if (++frames % 120 == 0) bench::KeepBusyBattleAlive(enemies, health);
            const uint64_t before = bench::AllocationCount();
            step();
            allocs += bench::AllocationCount() - before;
        }
        const gfx::Size drawn = renderer->drawnSize();
        state.counters["drawnPixels"] = double(drawn.w) * double(drawn.h);
        state.counters["allocsPerFrame"] = frames ? double(allocs) / double(frames) : 0.0;
        state.counters["enemies"] = bench::LiveEnemies(enemies);
        const double n = frames ? double(frames) : 1.0;
        state.counters["textRendersPerFrame"] = double(renderer->stats().textRenders) / n;
        state.counters["imageRastersPerFrame"] = double(renderer->stats().imageRasterisations) / n;
    }
    Screen::Reset();
    renderer.reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_BusyBattleDrawnAtResolution)
    ->ArgNames({"gl", "w", "h"})
    ->Args({0, 600, 1066})
    ->Args({0, 720, 1280})
    ->Args({0, 1080, 1920})
    ->Args({1, 600, 1066})
    ->Args({1, 1080, 1920})
    ->Unit(benchmark::kMillisecond);

// A window without a GPU, the game played as `--autoplay 8 --seed 1` plays it at fixed steps, with
// the quality setting stored before the start (low: 600 x 1066, drawn and scaled up to a larger
// window; high: 1080 x 1920, drawn at the window's own size when that is smaller). The CPU time
// of one frame, everything included but the hand-over to the display.
void BM_SoftwareWindowQuality(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    const bool low = state.range(2) != 0;
    constexpr int WARM_FRAMES = 5 * 60, TIMED_FRAMES = 20 * 60;
    auto renderer = bench::SoftwareWindow(w, h);
    if (!renderer) {
        state.SkipWithError("no software window");
        return;
    }
    {
        bench::WindowedGame game(*renderer,
                                 std::filesystem::temp_directory_path() / "edgefall_bench_quality_window",
                                 WARM_FRAMES, [low] {
                                     PlayerPrefs::SetInt("LOW_QUALITY", low ? 1 : 0);
                                     PlayerPrefs::SetInt("ALREADY_WATCH_TUTORIAL", 1);
                                 });
        game.Start();
        for (auto _ : state) {
            if (game.frame() >= WARM_FRAMES + TIMED_FRAMES) {
                state.PauseTiming();
                game.Start();
                state.ResumeTiming();
            }
            game.Play();
        }
        const gfx::Size drawn = renderer->drawnSize();
        state.counters["drawnPixels"] = double(drawn.w) * double(drawn.h);
    }
    renderer.reset();
    Screen::Reset();
}
BENCHMARK(BM_SoftwareWindowQuality)
    ->ArgNames({"w", "h", "low"})
    ->ArgsProduct({{720}, {1280}, {0, 1}})
    ->Args({1080, 1920, 0})
    ->Args({1080, 1920, 1})
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(3.0);

} // namespace
