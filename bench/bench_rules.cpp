// One hour of game time headless under each spending rule (--buy none, greedy, forge-first,
// armory-first), from the splash screen on with six taps a second, the wall clock at game time
// as headless play runs it: what one hour of tools/simulate costs per rule. A single iteration
// each from a fresh game; the counters say how far the player got.
#include "AllocCounter.h"
#include "AutoplayRun.h"

#include "core/TimeUtil.h"
#include "data/DatabaseManager.h"
#include "data/UserData.h"
#include "engine/Time.h"
#include "scenes/Autoplayer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace {

using namespace edgefall;

void BM_HourByRule(benchmark::State& state) {
    const auto rule = scenes::BuyRule(state.range(0));
    state.SetLabel(std::string(scenes::BuyRuleName(rule)));
    const auto dir = std::filesystem::temp_directory_path() / "edgefall_bench_rules";
    const auto launch = std::chrono::system_clock::now();
    for (auto _ : state) {
        state.PauseTiming();
        bench::FreshDataFolder(dir);
        TimeUtil::SetClock([launch] {
            return launch + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                std::chrono::duration<double>(Time::timeAsDouble()));
        });
        state.ResumeTiming();
        const uint64_t allocsBefore = bench::AllocationCount();
        Random::Seed(1);
        int purchases = 0;
        {
            Engine engine(nullptr);
            scenes::RegisterGameScenes();
            SceneManager::LoadScene(scenes::SPLASH_SCENE);
            scenes::Autoplayer autoplay(6.0);
            autoplay.SetBuyRule(rule);
            constexpr float STEP = 1.f / 60.f;
            for (int frame = 0; frame < 3600 * 60; ++frame) {
                autoplay.BeforeStep(STEP);
                engine.Step(STEP);
            }
            purchases = autoplay.purchases();
        }
        bench::ReportRun(state, allocsBefore);
        UserData& user = DatabaseManager::Instance().userData();
        state.counters["purchases"] = purchases;
        state.counters["level"] = user.level();
        state.counters["maxMajor"] = user.maxMajorStageIdx() + 1;
    }
    TimeUtil::SetClock({});
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_HourByRule)
    ->Arg(int(scenes::BuyRule::None))
    ->Arg(int(scenes::BuyRule::Greedy))
    ->Arg(int(scenes::BuyRule::ForgeFirst))
    ->Arg(int(scenes::BuyRule::ArmoryFirst))
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

} // namespace
