// The late game: a save at the endless stage, every stage cleared, six top-grade weapons at level
// 100 with their bonus points spent, the forge at its top and 150-digit gold and rubies. Ten
// minutes of game time headless from the splash screen on (EDGEFALL_LATE_MINUTES sets another
// length), the autoplayer tapping six times a second, at fixed 1/60 s steps. A single iteration,
// each from the same save; the counters say what the field held at the end.
#include "AllocCounter.h"
#include "AutoplayRun.h"

#include "core/BigInteger.h"
#include "core/RunStats.h"
#include "data/ArmoryData.h"
#include "data/DatabaseManager.h"
#include "data/ForgeData.h"
#include "data/StageData.h"
#include "data/UserData.h"
#include "engine/Scene.h"
#include "stage/StageRules.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace edgefall;

// EDGEFALL_LATE_MINUTES=1440 plays a whole game day instead.
int LateMinutes() {
    const char* env = std::getenv("EDGEFALL_LATE_MINUTES");
    const int minutes = env ? std::atoi(env) : 0;
    return minutes > 0 ? minutes : 10;
}

// Writes the late save into the data folder the splash screen loads from.
void WriteLateSave() {
    DatabaseManager& db = DatabaseManager::Instance();
    const BigInteger huge = *BigInteger::TryParse(std::string(150, '9'));
    UserData& user = db.userData();
    user.level(100);
    user.gold(huge);
    user.ruby(huge);
    user.majorStageIdx(StageRules::ENDLESS_MAJOR_IDX);
    user.minorStageIdx(0);
    user.maxMajorStageIdx(StageRules::ENDLESS_MAJOR_IDX);
    for (int i = 0; i < db.GetTotalStagesCount(); ++i)
        db.FindStageDataAt(i).isCleared(true);
    for (size_t slot = 0; slot < db.armoryData().size(); ++slot) {
        db.armoryData()[slot].isUnlocked(true);
        while (!db.IsMaxGrade(int(slot)))
            db.UpgradeWeapon(int(slot));
        ArmoryData& armory = db.armoryData()[slot];
        armory.level(100);
        armory.bonusDamageFactor(99);
        armory.bonusAttackSpeedFactor(99);
    }
    ForgeData& forge = db.forgeData();
    forge.criticalPropLevel(100);
    forge.axeDamageLevel(100);
    forge.additionalGoldLevel(100);
    db.Save();
}

void BM_LateGameMinutes(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "edgefall_bench_late";
    for (auto _ : state) {
        state.PauseTiming();
        bench::FreshDataFolder(dir);
        WriteLateSave();
        testing::ResetGameState(); // the splash screen reads the save back, as a launch does
        state.ResumeTiming();
        const uint64_t allocsBefore = bench::AllocationCount();
        bench::RunAutoplay(LateMinutes() * 60, [&](Engine&) {
            state.counters["objects"] = double(SceneManager::activeScene()->objectCount());
        });
        bench::ReportRun(state, allocsBefore);
        state.counters["major"] = DatabaseManager::Instance().userData().majorStageIdx();
    }
    std::filesystem::remove_all(dir);
    testing::ResetGameState();
}
BENCHMARK(BM_LateGameMinutes)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
