// One hour of game time headless, from the splash screen on, with the autoplayer tapping the
// field six times a second: the whole game at fixed 1/60 s steps, as `--headless --seconds 3600
// --autoplay 6 --seed 1` runs it, to the same result. A single iteration, each from a fresh
// game; the counters say how far the player got.
#include "AllocCounter.h"
#include "AutoplayRun.h"

#include "core/RunStats.h"
#include "data/DatabaseManager.h"

#include <benchmark/benchmark.h>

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

} // namespace
