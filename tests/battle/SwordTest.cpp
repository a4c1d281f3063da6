/*
 * Follows single swords through hitting, targeting, swinging, wearing out and refilling.
 * TriggerAutoAttack sets the target and begins a swing; the next frame takes one durability and
 * plays the sound, and the impact later in the clip deals the damage. A sword at zero durability
 * goes to FIXING until its gauge has refilled. Some tests step the world through that path, while
 * others call AttackTarget directly to check the payment without waiting for an impact. Boosts and
 * the first-swing delay are shared between swords, so tests must reset them or let them run out.
 */
#include "SwordTestSupport.h"

#include "battle/Gauge.h"
#include "battle/SwordSwing.h"
#include "battle/SwordTrail.h"
#include "data/ArmoryData.h"
#include "data/ShopData.h"
#include "data/SwordData.h"
#include "data/UserData.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SpriteRenderer.h"

namespace edgefall {
namespace {

using testing::SwordWorldTest;

TEST_F(SwordWorldTest, HitPaysGoldExperienceAndDamageByTheModes) {
    struct Case {
        const char* what;
        bool highCritical, goldBoost, expBoost, touch;
        int gold;
        float goldRatio;
        int expectedGold, expectedExp;
    };
    // Experience is tripled before a touch halves it: 15 x 3 = 45, then 45 / 2 = 22, whereas
    // halving first would give 7 x 3 = 21. Gold of 91 is 10 x 3 x 3 x 1.02 = 91.8 cut to a whole
    // number.
    const Case cases[] = {
        {"plain", false, false, false, false, 10, 0.f, 10, 15},
        {"touch halves experience", false, false, false, true, 10, 0.f, 10, 7},
        {"boosts and high critical", true, true, false, false, 10, 0.02f, 91, 15},
        {"experience boost", false, false, true, false, 10, 0.f, 10, 45},
        {"experience boost, touch", false, false, true, true, 10, 0.f, 10, 22},
    };
    DatabaseManager::Instance().userData().maxMajorStageIdx(4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sword* sword = MakeSword();
        NormalEnemy* enemy = MakeEnemy(1'000'000);
        sword->m_HighCriticalMode = c.highCritical;
        sword->m_Prop.additionalGoldRatio = c.goldRatio;
        ShopData& shop = DatabaseManager::Instance().shopData();
        if (c.goldBoost) shop.ActiveGoldBoost();
        if (c.expBoost) shop.ActiveExpBoost();
        // Used only to set the target. The world is not stepped before the checks, so this swing
        // lands no hit of its own.
        sword->TriggerAutoAttack(enemy); // the target
        hits = {};
        sword->AttackTarget(BigInteger(100), BigInteger(c.gold), c.touch);
        ASSERT_EQ(hits.gold.size(), 1u);
        EXPECT_EQ(hits.gold[0], BigInteger(c.expectedGold));
        ASSERT_EQ(hits.exp.size(), 1u);
        EXPECT_EQ(hits.exp[0], c.expectedExp);
        ASSERT_EQ(hits.damage.size(), 1u);
        // A chance critical can change the damage, so the health is compared with the announced
        // hit, not with a fixed number.
        EXPECT_EQ(enemy->properties().health, BigInteger(1'000'000) - hits.damage[0]);
        Destroy(&sword->gameObject());
        Destroy(&enemy->gameObject());
        // The boosts live in the shop data and outlast the sword. Left running, the gold boost
        // would make the next row pay 30 instead of 10.
        world.StepSeconds(301.f); // the boosts run out
    }
}

TEST_F(SwordWorldTest, CriticalDoublesBeforeTheRatioAndShakesOnlyForSwings) {
    Sword* sword = MakeSword();
    NormalEnemy* enemy = MakeEnemy(10'000);
    sword->m_AllCriticalMode = true;
    sword->m_Prop.additionalDamageRatio = 0.05f;
    sword->TriggerAutoAttack(enemy);
    sword->AttackTarget(BigInteger(100), BigInteger(1), false);
    ASSERT_EQ(hits.damage.size(), 1u);
    // 100 doubled is 200, and 5 % more makes 210. The result is exact because the random spread
    // belongs to the swing, not to AttackTarget.
    EXPECT_EQ(hits.damage[0], BigInteger(210));
    EXPECT_EQ(enemy->properties().health, BigInteger(10'000 - 210));
    ASSERT_FALSE(sound.plays.empty());
    EXPECT_EQ(sound.plays.back().key, "hit_3");
    EXPECT_EQ(sound.plays.back().table, "hits");
    EXPECT_EQ(sound.plays.back().limit, 5);
    EXPECT_FALSE(sound.plays.back().bypass);
}

TEST_F(SwordWorldTest, AllCriticalStillDrawsTheProbability) {
    Sword* sword = MakeSword();
    sword->m_AllCriticalMode = true;
    Random::Seed(77);
    sword->AttackTarget(BigInteger(100), BigInteger(1), false); // no target: the draw, then nothing
    // This is the second number of the seeded sequence if the attack drew exactly one. Skipping
    // the draw in all-critical mode would shift each later random result.
    const float after = Random::Value();
    Random::Seed(77);
    Random::Value();
    EXPECT_EQ(after, Random::Value());
    EXPECT_TRUE(hits.gold.empty());
}

TEST_F(SwordWorldTest, DeadTargetIsKeptByTargetingAndClearedByTheHit) {
    Sword* sword = MakeSword();
    NormalEnemy* first = MakeEnemy(5);
    // Null entries in the list must be passed over, not taken as a target or as its end.
    sword->AssignNewTarget({nullptr, first, nullptr});
    EXPECT_EQ(sword->target(), first);
    first->Damage(BigInteger(5), false, false); // dies
    NormalEnemy* dead = MakeEnemy(0, "Dead");
    sword->AssignNewTarget({dead, nullptr});
    EXPECT_EQ(sword->target(), first) << "no live enemy: the old target stays";
    // target() still returns the dead enemy while HasTarget() says no, so the pointer alone does
    // not show that there is something to hit.
    EXPECT_FALSE(sword->HasTarget());
    hits = {};
    sword->AttackTarget(BigInteger(100), BigInteger(1), false);
    EXPECT_EQ(sword->target(), nullptr);
    EXPECT_TRUE(hits.gold.empty() && hits.exp.empty() && hits.damage.empty());
}

TEST_F(SwordWorldTest, ArmoryBonusSetsTheSwingSpeed) {
    Sword* sword = MakeSword();
    sword->m_Prop.attackDelay = 2.f;
    ArmoryData slot = DatabaseManager::Instance().armoryData()[0];
    // A record copy is detached from saving only in name; set its factors through a fresh copy.
    slot.bonusDamageFactor(5);
    slot.bonusAttackSpeedFactor(10);
    // The raw damage and the delay have to be in place before the armory update, which works out
    // its bonuses from them.
    sword->m_Prop.rawDamage = 1000;
    sword->UpdatePropUsingArmoryData(slot);
    // 2 s x 10 x 0.005 = 0.1 s off leaves 1.9 s, hence the speed of 1 / 1.9. For damage, 1000 /
    // 100 x 5 = 50 is added to the raw 1000.
    EXPECT_FLOAT_EQ(sword->m_Prop.bonusAttackDelay(), 0.1f);
    EXPECT_EQ(sword->m_Prop.bonusDamage(), BigInteger(50));
    EXPECT_EQ(sword->damage(), BigInteger(1050));
    EXPECT_FLOAT_EQ(sword->m_Animator->GetFloat(SwordSwing::PARAM_ANIM_SPEED), 1.f / 1.9f);
    EXPECT_FLOAT_EQ(sword->m_Prop.attackDelaySpeedUpRate, 1.f / 1.9f);
}

TEST_F(SwordWorldTest, SwingTakesTheAttackDelayAndCallsBackInOrder) {
    Sword* sword = MakeSword();
    NormalEnemy* enemy = MakeEnemy(1'000'000);
    sword->m_Prop.rawDamage = 100;
    sword->ChangeAttackDelay(0.5f);
    world.Step();
    sword->TriggerAutoAttack(enemy);
    EXPECT_EQ(sword->state(), Sword::State::AUTO_ATTACKING);
    world.Step(); // the swing starts: durability, swing sound
    EXPECT_EQ(sword->m_Prop.currDurability(), 49);
    EXPECT_EQ(sound.Count("sword_swing_"), 1);
    EXPECT_TRUE(hits.damage.empty());
    // Impact at 0.55 of the clip, 0.275 s into a 0.5 s swing.
    world.StepSeconds(0.25f);
    EXPECT_TRUE(hits.damage.empty());
    ASSERT_FALSE(sword->trails().empty()) << "the trail shows before the impact";
    EXPECT_TRUE(sword->trails()[0]->playing());
    world.StepSeconds(0.05f);
    ASSERT_EQ(hits.damage.size(), 1u);
    // The spread of +-20 %.
    EXPECT_GE(hits.damage[0], BigInteger(80));
    // The upper bound allows for a critical: 100 + 20 % = 120, doubled to 240.
    EXPECT_LE(hits.damage[0], BigInteger(240));
    EXPECT_EQ(sword->state(), Sword::State::AUTO_ATTACKING);
    // The impact does not free the sword; it stays busy until the full 0.5 s have passed, which
    // this step takes it beyond.
    world.StepSeconds(0.25f);
    EXPECT_EQ(sword->state(), Sword::State::ATTACKABLE);
}

TEST_F(SwordWorldTest, BreaksOnTheFiftiethSwingAndRefills) {
    struct Case {
        int fixSpeedRate;
        float refillSeconds;
        int perTouch;
    };
    // At five times the rate the refill takes a fifth of the time, and a repair touch is worth
    // five times as much.
    for (const Case c : {Case{1, 5.f, 3}, Case{5, 1.f, 15}}) {
        SCOPED_TRACE(c.fixSpeedRate);
        Sword* sword = MakeSword();
        sword->m_Prop.fixSpeedRate = c.fixSpeedRate;
        sword->ChangeAttackDelay(0.1f);
        sword->InitFixGauge();
        sound.plays.clear();
        // The frame limit ends the loop if the sword never breaks. Triggering on each frame is
        // harmless, as a swing in progress is not restarted: just 50 swing sounds are counted. A
        // null target still wears the sword.
        for (int frame = 0; frame < 60 * 60 && sword->state() != Sword::State::FIXING; ++frame) {
            sword->TriggerAutoAttack(nullptr);
            world.Step();
        }
        EXPECT_EQ(sound.Count("sword_swing_"), 50);
        EXPECT_EQ(sword->m_Prop.currDurability(), 0);
        // A broken sword does not swing.
        sword->TriggerAutoAttack(nullptr);
        EXPECT_EQ(sword->state(), Sword::State::FIXING);

        // Truncated steps make the refill a little longer than its duration.
        int frames = 0;
        while (sword->state() == Sword::State::FIXING && frames < 60 * 10) {
            world.Step();
            ++frames;
        }
        // For the five-second refill this allows 300 to 360 frames, for the one-second refill 60
        // to 72.
        EXPECT_GE(frames, int(c.refillSeconds * 60.f));
        EXPECT_LE(frames, int(c.refillSeconds * 60.f * 1.2f));
        EXPECT_EQ(sword->state(), Sword::State::ATTACKABLE);
        EXPECT_EQ(sword->m_Prop.currDurability(), 50);

        // A repair touch on a broken sword adds its share, and only then.
        sword->Fix();
        EXPECT_EQ(sound.Count("fix_"), 0);
        sword->m_Prop.currDurability(1);
        sword->TriggerAutoAttack(nullptr);
        world.Step(3);
        ASSERT_EQ(sword->state(), Sword::State::FIXING);
        const int before = sword->m_FixGauge->gaugeValue();
        sword->Fix();
        // A touch gives durability points, turned into gauge units of 1000 per 50 points: 3 points
        // make 60 units and 15 make 300. No frame passes between the readings, so the running
        // refill adds nothing.
        EXPECT_EQ(sword->m_FixGauge->gaugeValue() - before, c.perTouch * 1000 / 50);
        EXPECT_EQ(sound.Count("fix_"), 1);
        sound.plays.clear();
        Destroy(&sword->gameObject());
        world.Step();
    }
}

// Appear resets the state and the gauge but not the durability, so after it a full gauge can stand
// beside a count of 0.
TEST_F(SwordWorldTest, AppearStopsARefillButLeavesTheCount) {
    Sword* sword = MakeSword();
    sword->m_Prop.currDurability(1);
    sword->TriggerAutoAttack(nullptr);
    world.Step(3);
    ASSERT_EQ(sword->state(), Sword::State::FIXING);
    sword->Appear();
    EXPECT_EQ(sword->state(), Sword::State::ATTACKABLE);
    EXPECT_EQ(sword->m_FixGauge->gaugeValue(), 1000);
    // Longer than the five-second refill, so one that was still running would have raised the
    // count by now.
    world.StepSeconds(6.f);
    EXPECT_EQ(sword->m_Prop.currDurability(), 0) << "the stopped refill wrote nothing more";
}

TEST_F(SwordWorldTest, SpeedUpBelowATenthIsRefused) {
    Sword* sword = MakeSword();
    Log::Capture log;
    // A refused rate must leave both the animator and the stored rate alone, since an accepted one
    // sets the two together.
    sword->SpeedUpAttack(0.05f);
    EXPECT_TRUE(log.Contains(Log::Level::Warning, "rate 값은 0.1 이상이어야 한다."));
    EXPECT_FLOAT_EQ(sword->m_Animator->speed(), 1.f);
    EXPECT_FLOAT_EQ(sword->m_Prop.attackDelaySpeedUpRate, 1.f);
    sword->SpeedUpAttack(3.f);
    EXPECT_FLOAT_EQ(sword->m_Animator->speed(), 3.f);
    EXPECT_FLOAT_EQ(sword->m_Prop.attackDelaySpeedUpRate, 3.f);
}

// Each first swing adds 0.1 to 0.2 s to a delay shared by the swords and waits for the sum: A
// starts after 0.1 to 0.2 s, B after 0.2 to 0.4 s. Both resets come before the first start, so
// neither wipes out a delay already added.
TEST_F(SwordWorldTest, FirstSwingsAreStaggered) {
    Sword* a = MakeSword("A");
    Sword* b = MakeSword("B");
    a->ResetDelayAttack();
    b->ResetDelayAttack();
    a->StartAutoAttack();
    const float afterA = Sword::s_FirstAttackDelay;
    b->StartAutoAttack();
    const float afterB = Sword::s_FirstAttackDelay;
    EXPECT_GE(afterA, 0.1f);
    EXPECT_LE(afterA, 0.2f);
    EXPECT_GE(afterB - afterA, 0.1f - 1e-6f);
    EXPECT_LE(afterB - afterA, 0.2f + 1e-6f);
    EXPECT_EQ(a->state(), Sword::State::ATTACKABLE);
    // The extra 0.02 s is a little over one frame at 60 per second, so A's start is surely
    // reached; B is still at least 0.1 s behind.
    world.StepSeconds(afterA + 0.02f);
    EXPECT_EQ(a->state(), Sword::State::AUTO_ATTACKING);
    EXPECT_EQ(b->state(), Sword::State::ATTACKABLE);
    world.StepSeconds(afterB - afterA);
    EXPECT_EQ(b->state(), Sword::State::AUTO_ATTACKING);
}

TEST_F(SwordWorldTest, BrokenSwordIsTintedGreyAtRestAndWhiteWhenRepaired) {
    Sword* sword = MakeSword();
    SwordData data = DatabaseManager::Instance().FindSwordDataAt(0);
    sword->InitPropUsingInfo(data.info);
    world.Step();
    sword->m_Prop.currDurability(1);
    sword->ChangeAttackDelay(0.2f);
    sword->TriggerAutoAttack(nullptr);
    // The 0.2 s swing is over by then, so the colour is read with the broken sword back at rest.
    world.StepSeconds(0.3f);
    std::vector<SpriteRenderer*> renderers =
        sword->m_Model->gameObject().GetComponentsInChildren<SpriteRenderer>(true);
    ASSERT_FALSE(renderers.empty());
    EXPECT_EQ(renderers[0]->color, Sword::BROKEN_COLOR);
    EXPECT_EQ(renderers[0]->sprite, data.info.prefab);
    // Outlasts the five-second refill, after which the normal colour has to return without another
    // call on the sword.
    world.StepSeconds(6.f);
    EXPECT_EQ(renderers[0]->color, Sword::NORMAL_COLOR);
}

} // namespace
} // namespace edgefall
