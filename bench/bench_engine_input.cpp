// Pointers through the interface: the real "1.Main" headless, with the interface raycast that
// every down and up pays (the whole canvas tree walked from the top). A tap-heavy frame has
// eight fingers pressing the field on one frame and lifting on the next; the raycast alone is
// asked at points spread over the whole screen, on the panels and on the field.
#include "support/FreshGame.h"

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/gfx/Renderer.h"
#include "scenes/MainSceneRefs.h"
#include "scenes/Scenes.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

using namespace edgefall;

constexpr float STEP = 1.f / 60.f;
constexpr int FINGERS = 8;

class MainScene {
  public:
    MainScene() {
        m_Dir = std::filesystem::temp_directory_path() / "edgefall_bench_input";
        std::filesystem::remove_all(m_Dir);
        Application::SetPersistentDataPath(m_Dir.string());
        PlayerPrefs::Unload();
        Application::ResetQuit();
        Log::SetConsoleEnabled(false);
        Random::Seed(5);
        testing::ResetGameState();
        // A returning player: the tutorial a first launch opens would cover the field.
        PlayerPrefs::SetInt("ALREADY_WATCH_TUTORIAL", 1);
        m_Engine = std::make_unique<Engine>();
        scenes::RegisterGameScenes();
        SceneManager::LoadScene(scenes::MAIN_SCENE);
        for (int i = 0; i < 120; ++i)
            m_Engine->Step(STEP);
    }
    ~MainScene() {
        m_Engine.reset();
        std::filesystem::remove_all(m_Dir);
    }
    Engine& engine() { return *m_Engine; }

  private:
    std::filesystem::path m_Dir;
    std::unique_ptr<Engine> m_Engine;
};

void BM_TapHeavyFrame(benchmark::State& state) {
    MainScene game;
    const float w = float(gfx::CANVAS_WIDTH);
    const float y = (scenes::FIELD_TOP + scenes::FIELD_BOTTOM) * 0.5f;
    bool down = true;
    for (auto _ : state) {
        for (int f = 0; f < FINGERS; ++f) {
            const Vec2 p{w * (float(f) + 0.5f) / float(FINGERS), y + float(f % 3) * 40.f};
            if (down)
                Input::PointerDown(p, f + 1);
            else
                Input::PointerUp(p, f + 1);
        }
        down = !down;
        game.engine().Step(STEP);
    }
    state.counters["downsPerSecond"] = FINGERS * 30;
}
BENCHMARK(BM_TapHeavyFrame)->Unit(benchmark::kMicrosecond);

void BM_InterfaceRaycast(benchmark::State& state) {
    MainScene game;
    constexpr int COLS = 8, ROWS = 16;
    int hits = 0, i = 0;
    for (auto _ : state) {
        const int c = i % COLS, r = (i / COLS) % ROWS;
        ++i;
        const Vec2 p{float(gfx::CANVAS_WIDTH) * (float(c) + 0.5f) / COLS,
                     float(gfx::CANVAS_HEIGHT) * (float(r) + 0.5f) / ROWS};
        GameObject* hit = Input::RaycastUI(p);
        hits += hit ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hitShare"] = i ? double(hits) / double(i) : 0.0;
}
BENCHMARK(BM_InterfaceRaycast)->Unit(benchmark::kMicrosecond);

} // namespace
