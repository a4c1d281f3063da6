// The minute's autosave in the frame that makes it, beside a plain frame of the same idle "1.Main"
// (swords held back, so no kill, fade or level-up saves on its own): the difference is the
// save's cost, which must stay far below a 60 fps frame.
#include "support/FreshGame.h"
#include "support/World.h"

#include "core/EventIds.h"
#include "core/EventManager.h"
#include "engine/Log.h"
#include "scenes/MainSceneController.h"
#include "scenes/Scenes.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace edgefall;

constexpr int FRAMES_PER_AUTOSAVE = int(MainSceneController::AUTOSAVE_INTERVAL * 60.f);

size_t CountSaves(const Log::Capture& capture) {
    size_t n = 0;
    for (const Log::Line& line : capture.lines())
        n += line.text.find("Save Complete") != std::string::npos;
    return n;
}

// Steps the idle main scene until the frame that autosaved, so the next one is due in a minute.
void UpToAnAutosave(edgefall::testing::World& world, Log::Capture& capture) {
    for (int i = 0; i < 2 * FRAMES_PER_AUTOSAVE && CountSaves(capture) == 0; ++i) {
        EventManager::Instance().Broadcast(EventId::DISABLE_ATTACK);
        world.Step();
    }
    capture.Clear();
}

void Run(benchmark::State& state, bool savingFrame) {
    Log::SetConsoleEnabled(false);
    edgefall::testing::ResetGameState();
    scenes::RegisterGameScenes();
    {
        edgefall::testing::World world;
        world.Load("1.Main");
        Log::Capture capture;
        UpToAnAutosave(world, capture);
        for (auto _ : state) {
            if (savingFrame) {
                state.PauseTiming();
                EventManager::Instance().Broadcast(EventId::DISABLE_ATTACK);
                world.Step(FRAMES_PER_AUTOSAVE - 1);
                capture.Clear();
                state.ResumeTiming();
            }
            world.Step();
            if (savingFrame) {
                state.PauseTiming();
                if (CountSaves(capture) != 1) state.SkipWithError("the timed frame did not autosave");
                state.ResumeTiming();
            }
        }
    }
    edgefall::testing::ResetGameState();
    Log::SetConsoleEnabled(true);
}

void BM_MainFrame_Plain(benchmark::State& state) {
    Run(state, false);
}
void BM_MainFrame_Autosave(benchmark::State& state) {
    Run(state, true);
}

BENCHMARK(BM_MainFrame_Plain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MainFrame_Autosave)->Unit(benchmark::kMicrosecond)->Iterations(50);

} // namespace
