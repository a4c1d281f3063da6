/*
 * Checks how orders reach the swords of a built field: by direct calls on the sword controller, by
 * events broadcast to the listeners, and by taps or held input going through the battle
 * controller. Results are read from the swords' own state and from the hit and sound recorders,
 * which are cleared just before the part being measured. The tests advance time themselves by
 * stepping the world, so where a step stands among the calls matters.
 */
#include "SwordTestSupport.h"

#include "battle/BattleController.h"
#include "battle/SwordController.h"
#include "data/ArmoryData.h"
#include "data/ShopData.h"
#include "engine/Input.h"

namespace edgefall {
namespace {

using testing::SwordWorldTest;

using SwordControllerTest = testing::SwordFieldTest;

// Slots 1 and 2 tie at 80 damage, and their different gold reveals the winner: 2 means the earlier
// slot won, 3 would mean the later one. Gold comes from the chosen sword, not from a maximum of
// its own.
TEST_F(SwordControllerTest, TouchUsesTheStrongestActiveSwordFirstInSlotOrder) {
    SwordController& c = *refs.swordController;
    const int damages[] = {50, 80, 80};
    const int golds[] = {1, 2, 3};
    for (int i = 0; i < 3; ++i) {
        c.m_Swords[size_t(i)]->gameObject().SetActive(true);
        c.m_Swords[size_t(i)]->m_Prop.rawDamage = damages[i];
        c.m_Swords[size_t(i)]->m_Prop.rawGoldPerAttack = golds[i];
    }
    auto [damage, gold] = c.GetMaxDamage();
    EXPECT_EQ(damage, BigInteger(80));
    EXPECT_EQ(gold, BigInteger(2));

    NormalEnemy* enemy = MakeEnemy(1'000'000);
    std::vector<Enemy*> enemies{enemy};
    hits = {};
    c.ActiveTouchAction(enemies);
    ASSERT_EQ(hits.gold.size(), 1u);
    EXPECT_EQ(hits.gold[0], BigInteger(2));

    // With no active sword the search yields zeros, though the raw values are still set on the
    // inactive ones.
    for (Sword* s : c.m_Swords)
        s->gameObject().SetActive(false);
    auto [none, noGold] = c.GetMaxDamage();
    EXPECT_EQ(none, BigInteger(0));
    EXPECT_EQ(noGold, BigInteger(0));
}

TEST_F(SwordControllerTest, SceneChangeBlocksSwingsTouchesAndRepairs) {
    SwordController& c = *refs.swordController;
    Sword* sword = c.m_Swords[0];
    sword->gameObject().SetActive(true);
    // One use is left, so the single swing allowed further down breaks the sword and leaves
    // something to repair.
    sword->m_Prop.currDurability(1);
    NormalEnemy* enemy = MakeEnemy(1'000'000);
    std::vector<Enemy*> enemies{enemy};

    EventManager::Instance().Broadcast(EventId::DISABLE_ATTACK);
    // Without this the first swing would be put off by the stagger delay, and the sword would stay
    // ATTACKABLE even if the block did nothing.
    sword->m_IsFirstAttack = false;
    c.AssignTargetToWeapons(enemies);
    c.AttackAutomatically(enemies);
    EXPECT_EQ(sword->state(), Sword::State::ATTACKABLE);
    hits = {};
    c.ActiveTouchAction(enemies);
    EXPECT_TRUE(hits.damage.empty());

    EventManager::Instance().Broadcast(EventId::ENABLE_ATTACK);
    c.AttackAutomatically(enemies);
    EXPECT_EQ(sword->state(), Sword::State::AUTO_ATTACKING);
    world.StepSeconds(0.1f);
    ASSERT_EQ(sword->state(), Sword::State::FIXING);
    // The sword is still broken here and no time passes, so the silence of Fix can only come from
    // the block.
    EventManager::Instance().Broadcast(EventId::DISABLE_ATTACK);
    sound.plays.clear();
    c.Fix();
    EXPECT_EQ(sound.Count("fix_"), 0);
    EventManager::Instance().Broadcast(EventId::ENABLE_ATTACK);
    c.Fix();
    EXPECT_EQ(sound.Count("fix_"), 1);
}

// Both critical modes go to the main swords, while axes and touch sword are checked for the plain
// all-critical mode.
TEST_F(SwordControllerTest, FeverSetsTheCriticalModes) {
    SwordController& c = *refs.swordController;
    refs.battleController->m_SwordController = &c;
    EventManager::Instance().Broadcast(EventId::START_FEVER_MODE);
    EXPECT_TRUE(c.m_Swords[0]->m_AllCriticalMode);
    EXPECT_TRUE(c.m_Swords[0]->m_HighCriticalMode);
    EXPECT_TRUE(c.m_SubSwords[0]->m_AllCriticalMode);
    EXPECT_FALSE(c.m_SubSwords[0]->m_HighCriticalMode) << "the axes earn no triple gold";
    EXPECT_TRUE(c.m_TouchSword->m_AllCriticalMode);
    EventManager::Instance().Broadcast(EventId::END_FEVER_MODE);
    EXPECT_FALSE(c.m_Swords[0]->m_AllCriticalMode);
    EXPECT_FALSE(c.m_Swords[0]->m_HighCriticalMode);
}

// The rates are read on the axes, so both skills must reach the sub swords too. A repair rate of 5
// cuts a five-second refill to one second.
TEST_F(SwordControllerTest, SpawnAxeShowsTwoAxesAndSpeedFixRepairsFaster) {
    SwordController& c = *refs.swordController;
    EXPECT_FALSE(c.m_SubSwords[0]->gameObject().activeSelf());
    c.ActiveSpawnAxe();
    c.ActiveSpeedFix();
    c.ActiveFastAttack();
    for (Sword* axe : c.m_SubSwords) {
        EXPECT_TRUE(axe->gameObject().activeSelf());
        EXPECT_TRUE(axe->m_IsFirstAttack);
        EXPECT_EQ(axe->m_Prop.fixSpeedRate, 5);
        EXPECT_FLOAT_EQ(axe->m_Prop.attackDelaySpeedUpRate, 3.f);
    }
}

// The third tap comes about 0.11 s after the first but only 0.06 s after the refused second, so a
// refused tap must not restart the waiting time.
TEST_F(SwordControllerTest, TapsWithinATenthOfASecondActOnce) {
    BattleController& battle = *refs.battleController;
    world.StepSeconds(1.f);
    hits = {};
    battle.Action();
    world.StepSeconds(0.05f);
    battle.Action();
    EXPECT_EQ(hits.fever, 1);
    world.StepSeconds(0.06f);
    battle.Action();
    EXPECT_EQ(hits.fever, 2);
}

TEST_F(SwordControllerTest, HeldFingerRepeatsOnlyWithPressAttack) {
    // The pass without the boost has to come first, because the purchase would still be running in
    // a later pass.
    for (bool boost : {false, true}) {
        SCOPED_TRACE(boost);
        world.StepSeconds(1.f);
        if (boost) DatabaseManager::Instance().shopData().ActivePressAttack();
        hits = {};
        Input::PointerDown({360.f, 500.f});
        world.StepSeconds(1.f);
        Input::PointerUp({360.f, 500.f});
        world.Step();
        if (boost) {
            // One repeat per tenth of a second makes about 10 in a second; the margin of one
            // allows for frame rounding.
            EXPECT_GE(hits.fever, 9);
            EXPECT_LE(hits.fever, 11);
        } else {
            EXPECT_EQ(hits.fever, 1);
        }
    }
}

} // namespace
} // namespace edgefall
