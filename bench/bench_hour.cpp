// One hour of game time headless, from the splash screen on, with the autoplayer tapping the
// field six times a second: the whole game at fixed 1/60 s steps, as `--headless --seconds 3600
// --autoplay 6 --seed 1` runs it, to the same result. A single iteration, each from a fresh
// game; the counters say how far the player got. The greedy hour adds `--buy greedy`: the
// spender shops every game second, with the wall clock running at game time as headless play
// runs it.
#include "AllocCounter.h"
#include "AutoplayRun.h"

#include "core/RunStats.h"
#include "core/TimeUtil.h"
#include "data/DatabaseManager.h"
#include "data/UserData.h"
#include "engine/Time.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

namespace {

using namespace edgefall;

void BM_HourOfAutoplay(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "edgefall_bench_hour";
    for (auto _ : state) {
        state.PauseTiming();
        bench::FreshDataFolder(dir);
        state.ResumeTiming();
        const uint64_t allocsBefore = bench::AllocationCount();
        state.counters["taps"] = bench::RunAutoplay(3600, [](Engine&) {});
        bench::ReportRun(state, allocsBefore);
        state.counters["level"] = DatabaseManager::Instance().userData().level();
        state.counters["maxMajor"] = DatabaseManager::Instance().userData().maxMajorStageIdx();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_HourOfAutoplay)->Unit(benchmark::kSecond)->Iterations(1);

void BM_HourOfGreedyAutoplay(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "edgefall_bench_hour_greedy";
    const auto launch = std::chrono::system_clock::now();
    TimeUtil::SetClock([launch] {
        return launch + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                            std::chrono::duration<double>(Time::timeAsDouble()));
    });
    for (auto _ : state) {
        state.PauseTiming();
        bench::FreshDataFolder(dir);
        state.ResumeTiming();
        const uint64_t allocsBefore = bench::AllocationCount();
        Random::Seed(1);
        int purchases = 0, taps = 0;
        {
            Engine engine(nullptr);
            scenes::RegisterGameScenes();
            SceneManager::LoadScene(scenes::SPLASH_SCENE);
            scenes::Autoplayer autoplay(6.0);
            autoplay.SetBuyRule(scenes::BuyRule::Greedy);
            constexpr float STEP = 1.f / 60.f;
            for (int frame = 0; frame < 3600 * 60; ++frame) {
                autoplay.BeforeStep(STEP);
                engine.Step(STEP);
            }
            purchases = autoplay.purchases();
            taps = autoplay.taps();
        }
        bench::ReportRun(state, allocsBefore);
        UserData& user = DatabaseManager::Instance().userData();
        state.counters["taps"] = taps;
        state.counters["purchases"] = purchases;
        state.counters["level"] = user.level();
        state.counters["maxMajor"] = user.maxMajorStageIdx();
    }
    TimeUtil::SetClock({});
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_HourOfGreedyAutoplay)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
