// The screens over the battle. One frame of the real "1.Main" under fever with every armory slot
// open, the armory screen open over it, drawn offscreen by the software renderer at 720 x 1280;
// and the heap allocations per frame while a screen is open and a finger scrolls its list up
// and down: with the battle paused (the screen's own cost) and with it running.
#include "AllocCounter.h"
#include "BusyBattle.h"
#include "support/FreshGame.h"

#include "battle/Enemy.h"
#include "battle/EnemyController.h"
#include "battle/FeverGauge.h"
#include "battle/Sword.h"
#include "battle/SwordController.h"
#include "core/EventIds.h"
#include "core/EventManager.h"
#include "core/RunStats.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ListView.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/ScrollView.h"
#include "engine/Time.h"
#include "engine/UIRect.h"
#include "engine/gfx/SdlRenderer.h"
#include "scenes/Scenes.h"
#include "scenes/ScreenSetup.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

using namespace edgefall;

constexpr float STEP = 1.f / 60.f;

// The main scene in a lasting fever (enemies that never die, swords that never break, every slot
// open and every slot levelled, so the armory list is full), with one screen open.
class ScreenOverBattle {
  public:
    ScreenOverBattle(gfx::Renderer* renderer, int screen) {
        m_Dir = std::filesystem::temp_directory_path() / "edgefall_bench_screens";
        Log::SetConsoleEnabled(false);
        bench::StartReturningPlayer(m_Dir, 3);
        m_Engine = std::make_unique<Engine>(renderer);
        scenes::RegisterGameScenes();
        SceneManager::LoadScene(scenes::MAIN_SCENE);
        Step(2);
        Scene& scene = *SceneManager::activeScene();
        m_Enemies = scene.FindObjectOfType<EnemyController>();
        m_Fever = scene.FindObjectOfType<FeverGauge>();
        bench::StartFeverWithAFullField(m_Enemies, m_Fever, [this] { Step(1); });
        KeepAlive();
        if (auto* screens = scene.FindObjectOfType<scenes::MainScreens>()) screens->Open(screen);
        for (ScrollView* s : scene.FindObjectsOfType<ScrollView>())
            if (s->gameObject().activeInHierarchy()) m_Scroll = s;
        Step(600); // every pool filled, every swing cycle under way, the screen's rows made
    }
    ~ScreenOverBattle() {
        Time::SetTimeScale(1.f);
        m_Engine.reset();
        std::filesystem::remove_all(m_Dir);
    }

    void Frame() {
        ++m_Frame;
        if (m_Fever && Time::timeScale() > 0.f) m_Fever->SetValue(1.f);
        if (m_Frame % 120 == 0) KeepAlive();
        m_Engine->Step(STEP);
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i)
            Frame();
    }
    // A finger on the list: down, 40 frames up the list, 40 back down, up; one move a frame.
    void ScrollFrame() {
        if (m_Scroll) {
            const RectF r = m_Scroll->GetComponent<UIRect>()->canvasBounds();
            const Vec2 centre = r.center();
            const int phase = m_Frame % 82;
            const float y = centre.y + (phase <= 40 ? -8.f * float(phase) : -8.f * float(80 - phase)) + 160.f;
            if (phase == 0)
                Input::PointerDown({centre.x, centre.y + 160.f});
            else if (phase == 81)
                Input::PointerUp({centre.x, y});
            else
                Input::PointerDrag({centre.x, y});
        }
        Frame();
    }
    ScrollView* scroll() const { return m_Scroll; }
    size_t rowObjects() const {
        ListView* list = m_Scroll ? m_Scroll->GetComponent<ListView>() : nullptr;
        return list ? list->rowObjectCount() : 0;
    }
    int EnemyCount() const { return bench::LiveEnemies(m_Enemies); }

  private:
    void KeepAlive() { bench::KeepBusyBattleAlive(m_Enemies, m_Health); }

    const BigInteger m_Health = BigInteger::Pow(10, 15);
    std::filesystem::path m_Dir;
    std::unique_ptr<Engine> m_Engine;
    EnemyController* m_Enemies = nullptr;
    FeverGauge* m_Fever = nullptr;
    ScrollView* m_Scroll = nullptr;
    int m_Frame = 0;
};

constexpr int ARMORY = 1;

// The drawn frame with the armory open over the busy battle; the argument 1 scrolls it meanwhile.
void BM_ArmoryOverBusyBattleDrawn(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    gfx::SdlRendererOptions options;
    options.assetsRoot = Resources::AssetsRoot();
    options.offscreen = true;
    auto renderer = gfx::CreateSdlRenderer(options);
    if (!renderer) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    {
        ScreenOverBattle battle(renderer.get(), ARMORY);
        const bool scrolling = state.range(0) != 0;
        renderer->ResetStats();
        int64_t frames = 0;
        for (auto _ : state) {
            if (scrolling)
                battle.ScrollFrame();
            else
                battle.Frame();
            ++frames;
        }
        const double n = frames ? double(frames) : 1.0;
        state.counters["textRendersPerFrame"] = double(renderer->stats().textRenders) / n;
        state.counters["enemies"] = battle.EnemyCount();
        state.counters["rowObjects"] = double(battle.rowObjects());
    }
}
BENCHMARK(BM_ArmoryOverBusyBattleDrawn)->ArgName("scrolling")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Allocations per frame while a screen is open and its list is dragged up and down. The first
// argument is the screen (0 forge, 1 armory, 2 shop, 3 book); the second 0 pauses the battle (the
// screen and its list alone), 1 lets it run (the gold of every hit refreshes the rows in view).
void BM_ScrollingScreenAllocations(benchmark::State& state) {
    ScreenOverBattle battle(nullptr, int(state.range(0)));
    const bool battleRuns = state.range(1) != 0;
    if (!battleRuns) Time::SetTimeScale(0.f);
    for (int i = 0; i < 164; ++i)
        battle.ScrollFrame(); // two strokes: every row the strokes reach has been made
    const size_t rowsBefore = battle.rowObjects();
    const int64_t hitsBefore = RunStats::Current().hits;
    uint64_t allocs = 0;
    int64_t frames = 0;
    float travelled = 0.f, last = battle.scroll() ? battle.scroll()->scrollOffset() : 0.f;
    for (auto _ : state) {
        const uint64_t before = bench::AllocationCount();
        battle.ScrollFrame();
        allocs += bench::AllocationCount() - before;
        ++frames;
        if (ScrollView* s = battle.scroll()) {
            travelled += std::abs(s->scrollOffset() - last);
            last = s->scrollOffset();
        }
    }
    state.counters["allocsPerFrame"] = frames ? double(allocs) / double(frames) : 0.0;
    state.counters["pxScrolledPerFrame"] = frames ? double(travelled) / double(frames) : 0.0;
    state.counters["hitsPerFrame"] =
        frames ? double(RunStats::Current().hits - hitsBefore) / double(frames) : 0.0;
    state.counters["rowObjects"] = double(battle.rowObjects());
    state.counters["rowsMadeWhileTimed"] = double(battle.rowObjects()) - double(rowsBefore);
}
BENCHMARK(BM_ScrollingScreenAllocations)
    ->ArgNames({"screen", "battle"})
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(820);

} // namespace
