#pragma once
// The whole game headless, as `--headless --autoplay 6 --seed 1` runs it: a fresh process state
// over an empty data folder, then the splash screen on at fixed 1/60 s steps with the autoplayer
// tapping the field. Shared by the long-run benches.
#include "AllocCounter.h"
#include "support/FreshGame.h"

#include "core/RunStats.h"

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "scenes/Autoplayer.h"
#include "scenes/Scenes.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>

namespace edgefall::bench {

// An empty data folder and the process as a fresh launch holds it (console quiet).
inline void FreshDataFolder(const std::filesystem::path& dir) {
    std::filesystem::remove_all(dir);
    Application::SetPersistentDataPath(dir.string());
    PlayerPrefs::Unload();
    Application::ResetQuit();
    testing::ResetGameState();
    Log::SetConsoleEnabled(false);
}

// Plays from the splash screen for the seconds of game time; atEnd sees the engine before it
// goes. Returns the autoplayer's taps.
template <class AtEnd> int RunAutoplay(int seconds, AtEnd&& atEnd) {
    Random::Seed(1);
    Engine engine(nullptr);
    scenes::RegisterGameScenes();
    SceneManager::LoadScene(scenes::SPLASH_SCENE);
    scenes::Autoplayer autoplay(6.0);
    constexpr float STEP = 1.f / 60.f;
    for (int frame = 0; frame < seconds * 60; ++frame) {
        autoplay.BeforeStep(STEP);
        engine.Step(STEP);
    }
    atEnd(engine);
    return autoplay.taps();
}

// The run's counters beside the benchmark's figures: allocations since allocsBefore and the
// run's stage, boss, kill and hit counts.
inline void ReportRun(benchmark::State& state, uint64_t allocsBefore) {
    const RunStats& run = RunStats::Current();
    state.counters["allocs"] = double(AllocationCount() - allocsBefore);
    state.counters["stagesCleared"] = double(run.stagesCleared);
    state.counters["bossesCleared"] = double(run.bossesCleared);
    state.counters["bossesFailed"] = double(run.bossesFailed);
    state.counters["kills"] = double(run.kills);
    state.counters["hits"] = double(run.hits);
}

} // namespace edgefall::bench
