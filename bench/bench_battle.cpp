// The busiest battle the game shows: the real "1.Main" under fever with every armory slot open
// (six main swords and two axes swinging at nine enemies), about 50 damage numbers, 20 boxes on
// the field and 50 reward icons in flight. One frame headless, and one frame drawn offscreen by
// the software renderer at 720 x 1280. A third run leaves out the drops and flights and counts
// heap allocations over steady hits.
#include "AllocCounter.h"
#include "BusyBattle.h"
#include "support/FreshGame.h"

#include "battle/EnemyController.h"
#include "battle/FeverGauge.h"
#include "battle/ItemDropper.h"
#include "battle/NormalEnemy.h"
#include "battle/Sword.h"
#include "battle/SwordController.h"
#include "battle/TouchableItem.h"
#include "core/EventIds.h"
#include "core/EventManager.h"
#include "core/RunStats.h"
#include "data/ArmoryData.h"
#include "data/DatabaseManager.h"
#include "data/StatisticsData.h"
#include "engine/Application.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/gfx/SdlRenderer.h"
#include "progression/LevelUpController.h"
#include "progression/LevelUpView.h"
#include "scenes/Scenes.h"
#include "scenes/SwordSetup.h"
#include "ui/DamageText.h"
#include "ui/DamageTextGenerator.h"
#include "ui/PointIcon.h"
#include "ui/ShopUtilManager.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

using namespace edgefall;

constexpr float STEP = 1.f / 60.f;

// The main scene driven into a full fever and kept there: enemies that never die, a gauge that
// never drains, boxes dropped and icons spread at a rate that holds the counts steady.
class BusyBattle {
  public:
    BusyBattle(gfx::Renderer* renderer, bool drops) : m_Drops(drops) {
        m_Dir = std::filesystem::temp_directory_path() / "edgefall_bench_busy";
        std::filesystem::remove_all(m_Dir);
        Application::SetPersistentDataPath(m_Dir.string());
        Log::SetConsoleEnabled(false);
        Random::Seed(3);
        testing::ResetGameState();
        // A returning player: the tutorial a first launch opens would cover the field.
        PlayerPrefs::SetInt("ALREADY_WATCH_TUTORIAL", 1);
        for (ArmoryData& slot : DatabaseManager::Instance().armoryData())
            slot.isUnlocked(true);
        m_Engine = std::make_unique<Engine>(renderer);
        scenes::RegisterGameScenes();
        SceneManager::LoadScene(scenes::MAIN_SCENE);
        Step(2);
        Scene& scene = *SceneManager::activeScene();
        m_Enemies = scene.FindObjectOfType<EnemyController>();
        m_Fever = scene.FindObjectOfType<FeverGauge>();
        m_Dropper = scene.FindObjectOfType<ItemDropper>();
        m_Flights = scene.FindObjectOfType<ShopUtilManager>();
        bench::StartFeverWithAFullField(m_Enemies, m_Fever, [this] { Step(1); });
        KeepAlive();
        Step(600); // every pool filled, every swing cycle under way
    }
    ~BusyBattle() {
        m_Engine.reset();
        std::filesystem::remove_all(m_Dir);
    }

    // The level-up window over the battle: left as play leaves it (open from the first level-up
    // until someone confirms), kept closed, or kept open from the start.
    enum class LevelUpWindow { AsPlayed, Closed, Open };
    void SetLevelUpWindow(LevelUpWindow mode) {
        m_LevelUpMode = mode;
        Scene& scene = *SceneManager::activeScene();
        m_LevelUpView = scene.FindObjectOfType<LevelUpView>(true);
        if (mode == LevelUpWindow::Open)
            if (auto* levelUp = scene.FindObjectOfType<LevelUpController>(true)) levelUp->ShowLevelUp(2);
        KeepLevelUpWindow();
    }
    bool levelUpWindowShown() const { return m_LevelUpView && m_LevelUpView->isShown(); }

    void Frame() {
        KeepLevelUpWindow();
        ++m_Frame;
        if (m_Fever) m_Fever->SetValue(1.f);
        if (m_Drops && m_Dropper && m_Frame % 20 == 0) m_Dropper->DropItems(BigInteger(900), BigInteger(0));
        if (m_Drops && m_Flights && m_Frame % 13 == 0)
            m_Flights->SpreadGold(4, Vec3{0.f, 0.f, 0.f}, BigInteger(10));
        // The swords' own hits keep about 35 numbers up; these bring it to about 50.
        if (m_Drops && m_Frame % EXTRA_TEXT_EVERY == 0) ExtraDamageNumber();
        if (m_Frame % 120 == 0) KeepAlive();
        m_Engine->Step(STEP);
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i)
            Frame();
    }

    int EnemyCount() const { return bench::LiveEnemies(m_Enemies); }
    template <class T> int Active() const {
        int n = 0;
        for (T* t : SceneManager::activeScene()->FindObjectsOfType<T>())
            n += t->gameObject().activeInHierarchy() ? 1 : 0;
        return n;
    }
    int SwingingSwords() const {
        int n = 0;
        if (auto* swords = SceneManager::activeScene()->FindObjectOfType<SwordController>()) {
            for (Sword* s : swords->m_Swords)
                n += s->gameObject().activeInHierarchy() ? 1 : 0;
            for (Sword* s : swords->m_SubSwords)
                n += s->gameObject().activeInHierarchy() ? 1 : 0;
        }
        return n;
    }
    void Report(benchmark::State& state) const {
        state.counters["enemies"] = EnemyCount();
        state.counters["swords"] = SwingingSwords();
        state.counters["damageTexts"] = Active<DamageText>();
        state.counters["boxes"] = Active<TouchableItem>();
        state.counters["icons"] = Active<PointIcon>();
    }

  private:
    static constexpr int EXTRA_TEXT_EVERY = 6;

    void KeepLevelUpWindow() {
        if (!m_LevelUpView) return;
        if (m_LevelUpMode == LevelUpWindow::Closed && m_LevelUpView->isShown()) m_LevelUpView->Show(false);
        if (m_LevelUpMode == LevelUpWindow::Open && !m_LevelUpView->isShown()) m_LevelUpView->Show(true);
    }

    void ExtraDamageNumber() {
        if (!m_Enemies) return;
        const auto& enemies = m_Enemies->enemies();
        Enemy* e =
            enemies.empty() ? nullptr : enemies[std::size_t(m_Frame / EXTRA_TEXT_EVERY) % enemies.size()];
        if (e && e->m_DamageTextGenerator)
            e->m_DamageTextGenerator->ShowDamage(BigInteger(1000 + m_Frame % 9000),
                                                 DamageText::Type::ENEMY_DAMAGED, m_Frame % 4 == 0);
    }

    void KeepAlive() { bench::KeepBusyBattleAlive(m_Enemies, m_Health); }

    // Far beyond what the hits between two top-ups take, and still a machine-word number as the
    // first stages' health is, so the hits cost what they cost in play.
    const BigInteger m_Health = BigInteger::Pow(10, 15);
    std::filesystem::path m_Dir;
    bool m_Drops;
    std::unique_ptr<Engine> m_Engine;
    EnemyController* m_Enemies = nullptr;
    FeverGauge* m_Fever = nullptr;
    ItemDropper* m_Dropper = nullptr;
    ShopUtilManager* m_Flights = nullptr;
    int m_Frame = 0;
    LevelUpWindow m_LevelUpMode = LevelUpWindow::AsPlayed;
    LevelUpView* m_LevelUpView = nullptr;
};

void BM_BusiestBattleFrame(benchmark::State& state) {
    BusyBattle battle(nullptr, true);
    for (auto _ : state)
        battle.Frame();
    battle.Report(state);
}
BENCHMARK(BM_BusiestBattleFrame)->Unit(benchmark::kMicrosecond);

// Drawn offscreen; the argument is the level-up window: 0 as play leaves it, 1 closed, 2 open.
// Text renders per frame come from numbers and labels rasterised afresh.
void BM_BusiestBattleFrameDrawn(benchmark::State& state) {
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
        BusyBattle battle(renderer.get(), true);
        battle.SetLevelUpWindow(BusyBattle::LevelUpWindow(state.range(0)));
        battle.Step(120); // the window's pop settled
        renderer->ResetStats();
        int64_t frames = 0, shown = 0;
        for (auto _ : state) {
            battle.Frame();
            ++frames;
            shown += battle.levelUpWindowShown() ? 1 : 0;
        }
        battle.Report(state);
        const double n = frames ? double(frames) : 1.0;
        state.counters["levelUpShown"] = double(shown) / n;
        state.counters["textRendersPerFrame"] = double(renderer->stats().textRenders) / n;
    }
}
BENCHMARK(BM_BusiestBattleFrameDrawn)
    ->ArgName("levelUpWindow")
    ->Arg(int(BusyBattle::LevelUpWindow::AsPlayed))
    ->Arg(int(BusyBattle::LevelUpWindow::Closed))
    ->Arg(int(BusyBattle::LevelUpWindow::Open))
    ->Unit(benchmark::kMillisecond);

// Steady hits only: allocations over the timed frames, per frame and per hit. A level-up saves
// the game, which allocates; the last counter leaves out the frames of a level-up and of its
// two-second show.
// The lifetime statistics every hit feeds: their damage over all sources.
double StatisticsDamage() {
    const StatisticsData& stats = DatabaseManager::Instance().statisticsData();
    BigInteger sum;
    for (int s = 0; s < StatSource::COUNT; ++s)
        sum += stats.damage(s);
    return sum.ToDouble();
}

void BM_FeverHitsAllocations(benchmark::State& state) {
    constexpr int LEVEL_UP_FRAMES = 120;
    BusyBattle battle(nullptr, false);
    const double statisticsBefore = StatisticsDamage();
    const int64_t hitsBefore = RunStats::Current().hits;
    const int64_t levelUpsBefore = RunStats::Current().levelUps;
    uint64_t allocs = 0, quietAllocs = 0;
    int64_t frames = 0, quietHits = 0;
    int sinceLevelUp = LEVEL_UP_FRAMES;
    for (auto _ : state) {
        const int64_t levelUps = RunStats::Current().levelUps, hits = RunStats::Current().hits;
        const uint64_t before = bench::AllocationCount();
        battle.Frame();
        const uint64_t made = bench::AllocationCount() - before;
        allocs += made;
        ++frames;
        if (RunStats::Current().levelUps != levelUps) sinceLevelUp = 0;
        if (sinceLevelUp++ < LEVEL_UP_FRAMES) continue;
        quietAllocs += made;
        quietHits += RunStats::Current().hits - hits;
    }
    const double hits = double(RunStats::Current().hits - hitsBefore);
    state.counters["hits"] = hits;
    state.counters["allocs"] = double(allocs);
    state.counters["allocsPerFrame"] = frames ? double(allocs) / double(frames) : 0.0;
    state.counters["allocsPerHit"] = hits > 0 ? double(allocs) / hits : 0.0;
    state.counters["levelUps"] = double(RunStats::Current().levelUps - levelUpsBefore);
    state.counters["allocsPerHitAwayFromLevelUps"] =
        quietHits > 0 ? double(quietAllocs) / double(quietHits) : 0.0;
    // Nonzero: the hits measured went through the statistics too.
    state.counters["statisticsDamagePerHit"] =
        hits > 0 ? (StatisticsDamage() - statisticsBefore) / hits : 0.0;
    battle.Report(state);
}
BENCHMARK(BM_FeverHitsAllocations)->Unit(benchmark::kMicrosecond)->Iterations(3000);

} // namespace
