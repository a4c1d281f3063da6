// Start-up of a headless run: from an empty engine and the authored tables read afresh, through
// "0.Splash" (save read, background load) to the first frame of "1.Main". Target: well under a
// second.
#include "data/DatabaseManager.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "scenes/Scenes.h"
#include "support/FreshGame.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

using namespace edgefall;

void BM_StartupToMainScene(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "edgefall_bench_startup";
    std::filesystem::remove_all(dir);
    Application::SetPersistentDataPath(dir.string());
    PlayerPrefs::Unload();
    Log::SetConsoleEnabled(false);
    // One save to read, as a returning player has.
    DatabaseManager::Instance().Save();
    int frames = 0;
    for (auto _ : state) {
        testing::ResetGameState();
        Engine engine(nullptr);
        scenes::RegisterGameScenes();
        SceneManager::LoadScene(scenes::SPLASH_SCENE);
        frames = 0;
        while (SceneManager::activeScene()->name() != scenes::MAIN_SCENE && frames < 10000) {
            engine.Step(1.f / 60.f);
            ++frames;
        }
        engine.Step(1.f / 60.f); // the main scene's first frame: every Start runs
        ++frames;
        benchmark::DoNotOptimize(SceneManager::activeScene());
    }
    state.counters["frames"] = frames;
    Log::SetConsoleEnabled(true);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StartupToMainScene)->Unit(benchmark::kMillisecond);

} // namespace
