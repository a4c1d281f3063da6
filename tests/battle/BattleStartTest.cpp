// The battle as the main scene starts it (the real builders, in their real order), and the touch
// gates late in a long session.
#include "battle/BattleController.h"
#include "battle/Sword.h"
#include "battle/SwordController.h"
#include "battle/SwordPropCalculator.h"
#include "battle/TouchController.h"
#include "data/DatabaseManager.h"
#include "data/ForgeData.h"
#include "data/ShopData.h"
#include "scenes/Scenes.h"
#include "stage/StageController.h"
#include "support/FreshGame.h"
#include "support/World.h"

#include <gtest/gtest.h>

namespace edgefall {
namespace {

using testing::World;

class BattleStartTest : public ::testing::Test {
  protected:
    BattleStartTest() {
        testing::ResetGameState();
        scenes::RegisterGameScenes();
    }
    ~BattleStartTest() override { testing::ResetGameState(); }
    template <class T> static T* One() { return SceneManager::activeScene()->FindObjectOfType<T>(); }
};

TEST_F(BattleStartTest, FirstStageOfEveryLaunchHasTheMonsterIncrease) {
    // Without the increase two launches in three open with one or two enemies.
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        testing::ResetGameState();
        World world(nullptr, seed);
        world.Load("1.Main");
        world.Step();
        StageController* stage = One<StageController>();
        ASSERT_NE(stage, nullptr);
        EXPECT_GE(stage->currEnemyCount(), 3) << "seed " << seed;
    }
}

TEST_F(BattleStartTest, SwordsCarryTheForgeLevelsFromTheStartAndThroughARebuild) {
    const struct { int critical, axeDamage, gold; } cases[] = {{1, 1, 1}, {41, 11, 21}};
    for (const auto& c : cases) {
        testing::ResetGameState();
        ForgeData& forge = DatabaseManager::Instance().forgeData();
        forge.criticalPropLevel(c.critical);
        forge.axeDamageLevel(c.axeDamage);
        forge.additionalGoldLevel(c.gold);
        World world;
        world.Load("1.Main");
        world.Step();
        SwordController* swords = One<SwordController>();
        ASSERT_NE(swords, nullptr);
        auto expectForge = [&](const char* when) {
            for (const Sword* sword : swords->m_Swords) {
                EXPECT_FLOAT_EQ(sword->m_Prop.criticalProb, SwordPropCalculator::CriticalProb(c.critical))
                    << when << ", critical level " << c.critical;
                EXPECT_FLOAT_EQ(sword->m_Prop.additionalDamageRatio, float(c.axeDamage - 1) * 0.01f) << when;
                EXPECT_FLOAT_EQ(sword->m_Prop.additionalGoldRatio, float(c.gold - 1) * 0.01f) << when;
            }
        };
        expectForge("at start");
        // A slot's sword rebuilt from the armory keeps the forge's share.
        swords->m_Swords[1]->m_Prop.criticalProb = 0.f;
        DatabaseManager::Instance().armoryData()[1].isUnlocked(true);
        swords->UpgradeWeaponAtSlot(1, false);
        expectForge("after an armory upgrade");
    }
}

// A session of about 24 days: single-precision seconds there are a quarter second apart.
constexpr float LATE = 24.5f * 86400.f;

TEST_F(BattleStartTest, TapsAndTheHeldFingerKeepTheirPaceLateInALongSession) {
    World world;
    GameObject* go = world.Create("Battle");
    go->SetActive(false); // no Start: the gate alone, without swords or a stage
    auto* battle = go->AddComponent<BattleController>();
    world.Step(1, LATE);

    // A tap every 0.15 s: each comes later than 0.1 s after the one before, so each acts.
    for (int i = 0; i < 20; ++i) {
        battle->Action();
        world.Step(9);
    }
    EXPECT_EQ(battle->actionCount(), 20);
    const int before = battle->actionCount();
    battle->Action();
    world.Step(3);
    battle->Action(); // 0.05 s later: refused
    EXPECT_EQ(battle->actionCount(), before + 1);

    // A finger held for a second with the press-attack boost: the press and then every 0.1 s.
    DatabaseManager::Instance().shopData().ActivePressAttack();
    auto* touch = world.Add<TouchController>("Touch");
    touch->m_BattleController = battle;
    world.Step(10);
    const int held = battle->actionCount();
    touch->OnWorldPointerDown(PointerEvent{}, Vec3{});
    world.StepSeconds(1.f);
    touch->OnWorldPointerUp(PointerEvent{}, Vec3{});
    EXPECT_NEAR(battle->actionCount() - held, 10, 1);
}

} // namespace
} // namespace edgefall
