// One hour of game time headless, from the splash screen on, with the autoplayer tapping the
// field six times a second: the whole game at fixed 1/60 s steps, as `--headless --seconds 3600
// --autoplay 6 --seed 1` runs it, to the same result. A single iteration, each from a fresh
// game; the counters say how far the player got.
#include "AllocCounter.h"
#include "support/FreshGame.h"

#include "core/RunStats.h"
#include "data/DatabaseManager.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "scenes/Autoplayer.h"
#include "scenes/Scenes.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

using namespace edgefall;

void BM_HourOfAutoplay(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "edgefall_bench_hour";
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        Application::SetPersistentDataPath(dir.string());
        PlayerPrefs::Unload();
        Application::ResetQuit();
        testing::ResetGameState();
        Log::SetConsoleEnabled(false);
        Random::Seed(1);
        state.ResumeTiming();
        const uint64_t allocsBefore = bench::AllocationCount();
        {
            Engine engine(nullptr);
            scenes::RegisterGameScenes();
            SceneManager::LoadScene(scenes::SPLASH_SCENE);
            scenes::Autoplayer autoplay(6.0);
            constexpr float STEP = 1.f / 60.f;
            for (int frame = 0; frame < 3600 * 60; ++frame) {
                autoplay.BeforeStep(STEP);
                engine.Step(STEP);
            }
            state.counters["taps"] = autoplay.taps();
        }
        const RunStats& run = RunStats::Current();
        state.counters["allocs"] = double(bench::AllocationCount() - allocsBefore);
        state.counters["stagesCleared"] = double(run.stagesCleared);
        state.counters["bossesCleared"] = double(run.bossesCleared);
        state.counters["bossesFailed"] = double(run.bossesFailed);
        state.counters["kills"] = double(run.kills);
        state.counters["hits"] = double(run.hits);
        state.counters["level"] = DatabaseManager::Instance().userData().level();
        state.counters["maxMajor"] = DatabaseManager::Instance().userData().maxMajorStageIdx();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_HourOfAutoplay)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
