#include "SwordTestSupport.h"

#include "battle/Gauge.h"
#include "battle/SwordBuilder.h"
#include "battle/SwordController.h"
#include "data/ArmoryData.h"
#include "data/DatabaseManager.h"
#include "data/ForgeData.h"

namespace edgefall {
namespace {

using testing::SwordWorldTest;

class SwordRebuildTest : public SwordWorldTest {
  protected:
    void SetUp() override {
        SwordWorldTest::SetUp();
        refs = BuildSwordField({.field = nullptr, .canvas = &canvas->transform(), .camera = nullptr});
    }
    // The battle's start: the field's components awake, then the swords made.
    void StartBattle() {
        world.Step();
        refs.swordController->CreateSword();
    }
    // Swings until the sword breaks (or gives up after a minute of frames); the swings started.
    int SwingsUntilBroken(Sword& sword) {
        const int before = sound.Count("sword_swing_");
        for (int frame = 0; frame < 60 * 60 && sword.state() != Sword::State::FIXING; ++frame) {
            sword.TriggerAutoAttack(nullptr);
            world.Step();
        }
        return sound.Count("sword_swing_") - before;
    }
    SwordFieldRefs refs;
};

// A promotion or a slot opening rebuilds the swords while one of them may be refilling; the
// rebuilt sword must wear out again, not swing on forever from a count already at 0.
TEST_F(SwordRebuildTest, ASwordRebuiltWhileBrokenStartsFullAndBreaksAgain) {
    StartBattle();
    SwordController& c = *refs.swordController;
    const std::function<void()> rebuilds[] = {
        [&] { c.UpgradeWeaponAtSlot(0, false); },
        [&] { c.ReloadWeapons(); },
    };
    for (size_t i = 0; i < std::size(rebuilds); ++i) {
        SCOPED_TRACE(i);
        Sword& sword = *c.m_Swords[0];
        sword.ChangeAttackDelay(0.1f);
        sword.m_Prop.currDurability(1);
        SwingsUntilBroken(sword);
        ASSERT_EQ(sword.state(), Sword::State::FIXING);

        rebuilds[i]();
        EXPECT_EQ(sword.state(), Sword::State::ATTACKABLE);
        EXPECT_EQ(sword.m_Prop.currDurability(), sword.m_Prop.maxDurability());
        EXPECT_EQ(sword.m_FixGauge->gaugeValue(), 1000);

        sword.ChangeAttackDelay(0.1f);
        EXPECT_EQ(SwingsUntilBroken(sword), sword.m_Prop.maxDurability());
        EXPECT_EQ(sword.state(), Sword::State::FIXING);
        world.StepSeconds(6.f);
    }
}

// The forge sells the axes' grade; neither a new launch nor a promotion of a lower armory weapon
// may take it back.
TEST_F(SwordRebuildTest, TheBoughtAxeGradeHoldsAtLaunchAndThroughAPromotion) {
    DatabaseManager::Instance().forgeData().spawnAxeLevel(3); // saved by an earlier session
    StartBattle();
    SwordController& c = *refs.swordController;
    EXPECT_EQ(c.m_CurrSwordIdx, 3);
    const BigInteger axeDamage = c.m_SubSwords[0]->damage();
    c.m_Builder->Build(c.m_SubSwords, 0, false);
    ASSERT_LT(c.m_SubSwords[0]->damage(), axeDamage); // grade 0 axes would be weaker
    c.BuildSubAxes();
    EXPECT_EQ(c.m_SubSwords[0]->damage(), axeDamage);

    c.UpgradeWeaponAtSlot(0, false); // the armory's sword rises to grade 1, below the axes
    EXPECT_EQ(c.m_SubSwords[0]->damage(), axeDamage);
    c.UpgradeSpawnAxe();
    EXPECT_EQ(DatabaseManager::Instance().forgeData().spawnAxeLevel(), 4);
}

} // namespace
} // namespace edgefall
