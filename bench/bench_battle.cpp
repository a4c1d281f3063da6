// The swords' side of a busy battle, headless: eight swords (six main, two axes) swinging at nine
// enemies under fever (every hit critical, triple gold), with the attack tick, the hits and their
// broadcasts. The whole fever scene (damage texts, boxes, flying icons) joins this once the
// scene builders of the other parts are wired into one call.
#include "battle/BattleSound.h"
#include "battle/NormalEnemy.h"
#include "battle/Sword.h"
#include "battle/SwordController.h"
#include "battle/SwordSetup.h"
#include "core/EventIds.h"
#include "core/EventManager.h"
#include "data/DatabaseManager.h"
#include "engine/Application.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

namespace {

using namespace edgefall;

class SilentSound final : public IBattleSound {
  public:
    void PlayPlayerEffect(std::string_view, int32_t, bool) override {}
    void PlayImpact(std::string_view, int32_t, bool) override {}
    void PlayUIEffect(std::string_view, int32_t) override {}
};

void BM_SwordsFeverFrame(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "edgefall_bench_battle";
    std::filesystem::remove_all(dir);
    Application::SetPersistentDataPath(dir.string());
    Log::SetConsoleEnabled(false);
    Random::Seed(3);
    SilentSound silent;
    BattleSound::Set(&silent);
    {
        Engine engine(nullptr);
        SceneManager::Register("BenchBattle", [](Scene&) {});
        SceneManager::LoadScene("BenchBattle");
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        SwordFieldRefs refs = BuildSwordField({.canvas = &canvas->transform(), .mainSwordCount = 6});
        std::vector<Enemy*> enemies;
        for (int i = 0; i < 9; ++i) {
            auto* enemy = GameObject::Create("Enemy")->AddComponent<NormalEnemy>();
            enemy->SetHealth(BigInteger::Pow(10, 40), BigInteger::Pow(10, 40));
            enemies.push_back(enemy);
        }
        SwordController& swords = *refs.swordController;
        for (size_t i = 0; i < swords.m_Swords.size(); ++i) {
            Sword* sword = swords.m_Swords[i];
            sword->gameObject().SetActive(true);
            sword->m_Prop.rawDamage = 1000 + int(i);
            sword->m_Prop.m_MaxDurability = 1 << 30;
            sword->m_Prop.m_CurrDurability = 1 << 30;
            sword->ChangeAttackDelay(0.8f);
        }
        swords.ActiveSpawnAxe();
        for (Sword* axe : swords.m_SubSwords) {
            axe->m_Prop.m_CurrDurability = 1 << 30;
            axe->ChangeAttackDelay(0.8f);
        }
        swords.ActiveFastAttack();
        EventManager::Instance().Broadcast(EventId::START_FEVER_MODE);
        swords.HighCriticalMode(true);
        int frame = 0;
        auto stepFrame = [&] {
            if (frame++ % 6 == 0) { // the 0.1 s attack tick at 60 frames a second
                swords.AssignTargetToWeapons(enemies);
                swords.AttackAutomatically(enemies);
            }
            engine.Step(1.f / 60.f);
        };
        for (int i = 0; i < 600; ++i)
            stepFrame(); // past the staggered start, pools filled
        for (auto _ : state)
            stepFrame();
        state.counters["frames"] = double(frame);
    }
    BattleSound::Set(nullptr);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SwordsFeverFrame)->Unit(benchmark::kMicrosecond);

} // namespace
