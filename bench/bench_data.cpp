// A full save of the game database (authored content) to a temporary folder.
#include "AllocCounter.h"
#include "data/DatabaseManager.h"
#include "engine/Log.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <unistd.h>

namespace {

using namespace edgefall;

void BM_SaveDatabase(benchmark::State& state) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("edgefall_bench_save_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto& db = DatabaseManager::Instance();
    db.SetSaveFolder(dir.string());
    Log::SetConsoleEnabled(false); // the save's log lines would dominate
    db.userData().gold(*BigInteger::TryParse("123456789012345678901234567890"));
    size_t bytes = 0;
    for (auto _ : state) {
        if (!db.Save()) state.SkipWithError("save failed");
        bytes = std::filesystem::file_size(dir / "data.bin");
    }
    Log::SetConsoleEnabled(true);
    state.counters["fileBytes"] = double(bytes);
    db.SetSaveFolder("");
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveDatabase)->Unit(benchmark::kMillisecond);

} // namespace
