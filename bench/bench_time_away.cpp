// Twelve hours away played at start, as a returning player's next launch plays them: a mid-game
// save (every armory slot open at level 40, the player at level 60) made twelve hours before,
// then the splash screen on at fixed 1/60 s steps, untouched, until caught up. A single
// iteration; the counters say what the hours gained. unseen:0 does every frame's presentation as
// if it were drawn, for the difference the unseen frames make.
#include "AllocCounter.h"
#include "AutoplayRun.h"
#include "BusyBattle.h"

#include "core/TimeUtil.h"
#include "data/DatabaseManager.h"
#include "data/UserData.h"
#include "engine/Engine.h"
#include "engine/PlayerPrefs.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "scenes/Scenes.h"
#include "scenes/TimeAway.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

namespace {

using namespace edgefall;
using SysClock = std::chrono::system_clock;

SysClock::duration Seconds(double s) {
    return std::chrono::duration_cast<SysClock::duration>(std::chrono::duration<double>(s));
}

void UseClock(TimeUtil::Clock clock) {
    TimeUtil::SetClock(clock);
    scenes::TimeAway::Instance().SetRealClock(std::move(clock));
}

void BM_TwelveHoursAway(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "edgefall_bench_away";
    const SysClock::time_point saved = SysClock::from_time_t(1797000000);
    const bool unseen = state.range(0) != 0; // 0: every frame's presentation done, as when drawn
    for (auto _ : state) {
        state.PauseTiming();
        bench::FreshDataFolder(dir);
        bench::StartReturningPlayer(dir, 1);
        UseClock([saved] { return saved; });
        DatabaseManager::Instance().Save();
        PlayerPrefs::Save();
        PlayerPrefs::Unload();
        testing::ResetGameState();
        scenes::TimeAway::Instance().Reset();
        const SysClock::time_point launch = saved + Seconds(scenes::TimeAway::MAX_SECONDS + 60.0);
        UseClock([launch] { return launch + Seconds(Time::timeAsDouble()); });
        Random::Seed(1);
        state.ResumeTiming();
        const uint64_t allocsBefore = bench::AllocationCount();
        auto& away = scenes::TimeAway::Instance();
        {
            Engine engine(nullptr);
            scenes::RegisterGameScenes();
            SceneManager::LoadScene(scenes::SPLASH_SCENE);
            constexpr float STEP = 1.f / 60.f;
            for (int i = 0; i < 10 && !away.decided(); ++i)
                engine.Step(STEP);
            while (away.catchingUp()) {
                engine.SetUnseen(unseen && away.framesPlayed() + 1 < away.framesToPlay());
                engine.Step(STEP);
            }
        }
        bench::ReportRun(state, allocsBefore);
        const scenes::TimeAwayGains gains = away.GainsSoFar();
        state.counters["hoursPlayed"] = away.secondsPlayed() / 3600.0;
        state.counters["levels"] = gains.levels;
        state.counters["level"] = DatabaseManager::Instance().userData().level();
        state.counters["maxMajor"] = DatabaseManager::Instance().userData().maxMajorStageIdx();
    }
    TimeUtil::SetClock({});
    scenes::TimeAway::Instance().Reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_TwelveHoursAway)->ArgName("unseen")->Arg(1)->Arg(0)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
