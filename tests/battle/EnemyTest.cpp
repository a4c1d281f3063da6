/*
 * Exercises the life of normal and boss enemies: building with random health, taking hits, dying,
 * dropping and leaving the field. The tests build enemies through refs.builder or MakeNormal(),
 * act on them with Damage() or Disappear(), advance the world and then read the enemy, its gauge
 * and the events in log. Death runs on a clock: the drop comes 1.5 s after the fatal hit, the
 * post-dying event at 3.5 s and destruction about a second later, so the time steps are chosen to
 * stop just before and just after those moments.
 */
#include "EnemyTestSupport.h"

#include "battle/BossEnemy.h"
#include "battle/EnemyModel.h"
#include "battle/Gauge.h"
#include "battle/NormalEnemy.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "ui/DamageText.h"
#include "ui/DamageTextGenerator.h"
#include "ui/DamageTextPool.h"

#include <algorithm>

namespace edgefall::testing {
namespace {

using EnemyTest = EnemyWorldTest;

TEST_F(EnemyTest, NewHealthSpreadsTenPercentAroundTheGrownBase) {
    struct Case {
        bool boss;
        double base;
        int gain;
        int64_t lo, hi;
    };
    // 1000 grown once is 1050; the widened 0.1f is a hair above 0.1 and truncation goes down.
    const Case cases[] = {{false, 1000.0, 1, 944, 1155}, {true, 1000.0, 0, 899, 1100}};
    for (const Case& c : cases) {
        int64_t seenLo = INT64_MAX, seenHi = INT64_MIN;
        // Health is drawn at random, so many draws are needed to probe both ends. If the draw is
        // even, the outermost 30 of roughly 200 values catch about one draw in seven, and missing
        // them 400 times in a row is practically impossible.
        for (int i = 0; i < 400; ++i) {
            Enemy* e = c.boss ? refs.builder->BuildBoss(Info(), c.base)
                              : refs.builder->BuildNormal(Info(), c.base, c.gain);
            ASSERT_NE(e, nullptr);
            const int64_t h = e->properties().health.ToInt64();
            EXPECT_EQ(e->properties().health, e->properties().maxHealth);
            seenLo = std::min(seenLo, h);
            seenHi = std::max(seenHi, h);
            Destroy(&e->gameObject());
        }
        world.Step();
        EXPECT_GE(seenLo, c.lo);
        EXPECT_LE(seenHi, c.hi);
        EXPECT_LT(seenLo, c.lo + 30) << "the spread reaches near its low end";
        EXPECT_GT(seenHi, c.hi - 30) << "and its high end";
    }
    Enemy* e = refs.builder->BuildNormal(Info(), 10.0, 1);
    // Info() overrides the row's rewards with 7 and 25, so these values hold whatever the content
    // tables say.
    EXPECT_EQ(e->properties().rewardGold, 7);
    EXPECT_EQ(e->properties().rewardRuby, 25);
    EXPECT_EQ(e->model()->m_Renderer->sprite, Info().prefab) << "the kind's art is the model";
}

TEST_F(EnemyTest, OverkillLeavesZeroDiesOnceAndStoresTheRemainingHealth) {
    Enemy* e = MakeNormal(10);
    // From 10, a hit of 4 leaves 6, then 2 and 3 leave 1. The last hit of 5 exceeds what is left,
    // so health has to stop at 0 instead of reaching -4.
    e->Damage(4, false, false);
    EXPECT_EQ(e->properties().health, 6);
    EXPECT_EQ(DatabaseManager::Instance().userData().enemyRemainHealth(), "6");
    // The gauge counts thousandths of the maximum: 6 of 10 is 600.
    EXPECT_EQ(e->m_Gauge->gaugeValue(), 600);

    e->Damage(2, true, false);
    e->Damage(3, false, false);
    EXPECT_EQ(e->properties().health, 1);
    e->Damage(5, false, true);
    EXPECT_EQ(e->properties().health, 0);
    EXPECT_FALSE(e->IsDamagable());
    EXPECT_EQ(e->m_Gauge->gaugeValue(), 0);
    EXPECT_FALSE(e->m_GaugeHolder->activeSelf()) << "the gauge hides at death";
    EXPECT_EQ(DatabaseManager::Instance().userData().enemyRemainHealth(), "0");
    EXPECT_EQ(log.Count(EventId::ENEMY_NORMAL_DEAD), 1);
    EXPECT_EQ(log.Last(EventId::ENEMY_NORMAL_DEAD)->param.AsEnemy(), e);

    e->Damage(5, false, false);
    EXPECT_EQ(log.Count(EventId::ENEMY_NORMAL_DEAD), 1) << "a dead enemy ignores hits";
    EXPECT_EQ(e->properties().health, 0);
}

TEST_F(EnemyTest, OnlyTheLastNormalEnemyDropsAndItIsGoneAfterItsDeathSequence) {
    Enemy* plain = MakeNormal(3);
    Enemy* last = MakeNormal(3);
    // Both enemies are destroyed before the test ends, so their liveness is asked of handles; the
    // raw pointers must not be used after that.
    Handle<Enemy> plainH = plain, lastH = last;
    const float t0 = Time::time();
    plain->Damage(3, false, false);
    last->Damage(3, false, false);
    // The stage flow hears the death at once and enables the drops of the enemy that cleared it.
    last->EnableDroppingItem();

    world.StepSeconds(1.4f);
    EXPECT_EQ(log.Count(EventId::DROP_ITEM_MULTIPLE), 0);
    EXPECT_TRUE(last->model()->gameObject().activeSelf());
    world.StepSeconds(0.2f);
    ASSERT_EQ(log.Count(EventId::DROP_ITEM_MULTIPLE), 1);
    const auto* drop = log.Last(EventId::DROP_ITEM_MULTIPLE);
    EXPECT_NEAR(drop->time - t0, 1.5f, 0.02f);
    // A normal enemy's death pays ten times its rewardGold, 7 * 10 = 70, while the ruby goes out
    // unmultiplied.
    EXPECT_EQ(drop->param.AsPair()->gold, 70);
    EXPECT_EQ(drop->param.AsPair()->ruby, 25);
    EXPECT_FALSE(last->model()->gameObject().activeSelf());
    EXPECT_FALSE(last->m_Shadow->activeSelf());
    EXPECT_EQ(Played("disappear"), 2);

    // At 3.6 s both enemies have sent the post-dying event, including the one that dropped
    // nothing. The later 1.05 s carries the clock past their destruction.
    world.StepSeconds(2.0f);
    EXPECT_EQ(log.Count(EventId::ENEMY_POST_DYING_NORMAL), 2);
    EXPECT_NEAR(log.Last(EventId::ENEMY_POST_DYING_NORMAL)->time - t0, 3.5f, 0.02f);
    EXPECT_TRUE(plainH.alive());
    world.StepSeconds(1.05f);
    EXPECT_FALSE(plainH.alive());
    EXPECT_FALSE(lastH.alive());
}

TEST_F(EnemyTest, BossAlwaysDropsTwentyFoldAndLeavesAsANormalEnemyDoes) {
    Enemy* boss = refs.builder->BuildBoss(Info(), 50.0);
    ASSERT_NE(dynamic_cast<BossEnemy*>(boss), nullptr);
    world.Step();
    // Built from a base of 50, the boss has at most about 55 health, so a hit of a million is sure
    // to kill it. No EnableDroppingItem() follows, because a boss drops without it.
    boss->Damage(BigInteger(1000000), true, false);
    EXPECT_EQ(log.Count(EventId::ENEMY_BOSS_DEAD), 1);
    world.StepSeconds(1.6f);
    ASSERT_EQ(log.Count(EventId::DROP_ITEM_MULTIPLE), 1);
    // 7 * 20 = 140, twice what a normal enemy with the same reward pays.
    EXPECT_EQ(log.Last(EventId::DROP_ITEM_MULTIPLE)->param.AsPair()->gold, 140);
    world.StepSeconds(2.f);
    EXPECT_EQ(log.Count(EventId::ENEMY_POST_DYING_BOSS), 1);
    Handle<Enemy> h = boss;
    // Taken while the boss still exists, since m_UIRoot cannot be read through it once it is
    // destroyed.
    Handle<GameObject> ui = boss->m_UIRoot;
    // This brings the clock to 4.4 s after death, just short of the removal at about 4.5 s; the
    // next 0.2 s crosses it.
    world.StepSeconds(0.8f);
    EXPECT_TRUE(h.alive());
    // Destroyed a second after its post-dying event, its gauge with it: most loads never clear
    // the field, and a dead boss left there stays for good.
    world.StepSeconds(0.2f);
    EXPECT_FALSE(h.alive());
    EXPECT_FALSE(ui.alive());
}

TEST_F(EnemyTest, DisappearSendsNothingAndRemovesTheEnemyWithItsGauge) {
    Enemy* e = MakeNormal(50);
    Handle<Enemy> h = e;
    Handle<GameObject> ui = e->m_UIRoot;
    e->Disappear();
    EXPECT_FALSE(e->IsDamagable());
    EXPECT_EQ(Played("disappear"), 1);
    // Removal comes about 3 s after Disappear(), so the two steps stop on either side of it. The
    // empty log at the end speaks only for the event ids the fixture listens to.
    world.StepSeconds(2.9f);
    EXPECT_TRUE(h.alive());
    world.StepSeconds(0.2f);
    EXPECT_FALSE(h.alive());
    EXPECT_FALSE(ui.alive()) << "the overlay part goes with the enemy";
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(EnemyTest, GaugeHangsAtTheModelAnchorFromTheSecondFrame) {
    Enemy* e = refs.builder->BuildNormal(Info(), 100.0, 1);
    e->Appear();
    e->Place({1.f, -1.f, -1.f});
    EXPECT_FALSE(e->m_GaugeHolder->activeSelf());
    // Its first frame runs Appear() again, which waits one more frame.
    world.Step();
    EXPECT_FALSE(e->m_GaugeHolder->activeSelf());
    world.Step();
    ASSERT_TRUE(e->m_GaugeHolder->activeSelf());
    // The gauge holder is placed in canvas coordinates, so the model's world anchor is converted
    // before comparing. Canvas y grows downwards, which is why a smaller y means higher on screen
    // in the last check.
    const Vec2 anchor = camera->WorldToCanvas(e->model()->gaugePosition());
    const Vec3 at = e->m_GaugeHolder->transform().localPosition();
    EXPECT_NEAR(at.x, anchor.x, 0.01f);
    EXPECT_NEAR(at.y, anchor.y, 0.01f);
    // Full in spite of the random health, because a new enemy's health equals its maximum.
    EXPECT_EQ(e->m_Gauge->gaugeValue(), 1000);
    EXPECT_LT(anchor.y, camera->WorldToCanvas(e->transform().position()).y) << "above the enemy on screen";
}

TEST_F(EnemyTest, HitsShowPooledNumbersStyledByTheCriticalFlag) {
    // Large enough that the three hits, 1234817 in total, leave the enemy alive.
    Enemy* e = MakeNormal(100000000);
    // Queried anew on each call, because finished texts leave the generator for the pool. The
    // children come in the order of the hits.
    auto texts = [&] { return e->m_DamageTextGenerator->gameObject().GetComponentsInChildren<DamageText>(); };
    e->Damage(BigInteger(1234567), false, false);
    e->Damage(BigInteger(250), true, false);
    e->Damage(BigInteger(0), false, false);
    auto shown = texts();
    ASSERT_EQ(shown.size(), 3u);
    // Digits after the third decimal are cut off: 1234567 is 1.234567 million and shows as 1.234,
    // where rounding would give 1.235.
    EXPECT_EQ(shown[0]->m_TMPText->text, "1.234a");
    EXPECT_EQ(shown[0]->m_TMPText->color, DamageText::m_ColorEnemyDamaged);
    EXPECT_EQ(shown[1]->m_TMPText->text, "250");
    EXPECT_EQ(shown[1]->m_TMPText->color, DamageText::m_ColorEnemyCriticalDamaged);
    EXPECT_EQ(shown[1]->m_TMPText->outlineColor, gfx::WHITE);
    EXPECT_EQ(shown[1]->endScale(), 2.f);
    EXPECT_EQ(shown[2]->m_TMPText->text, "Miss");
    EXPECT_EQ(e->model()->currentState(), EnemyModel::TAKE_DAMAGE_STATE) << "a critical hit flinches";
    EXPECT_EQ(refs.damageTextPool->idleCount(), DamageTextPool::m_PoolSize - 3);
    world.StepSeconds(1.75f);
    EXPECT_TRUE(texts().empty());
    EXPECT_EQ(refs.damageTextPool->idleCount(), DamageTextPool::m_PoolSize);
}

TEST_F(EnemyTest, AboutOneHitInAHundredAsksForASingleDrop) {
    Enemy* e = MakeNormal(1000000000);
    // A frame every ten hits keeps the damage texts cycling through the pool.
    for (int i = 0; i < 2000; ++i) {
        e->Damage(1, false, false);
        if (i % 10 == 9) world.Step();
    }
    // At one in a hundred, 2000 hits give about 20 drops with a standard deviation near 4.5. The
    // limits leave room for chance, yet a rate ten times too high or too low would almost surely
    // fall outside them.
    const int drops = log.Count(EventId::DROP_ITEM_SINGLE);
    EXPECT_GT(drops, 5);
    EXPECT_LT(drops, 45);
    const BigPair* pair = log.Last(EventId::DROP_ITEM_SINGLE)->param.AsPair();
    // A single drop pays the plain rewardGold, without the tenfold of a death.
    EXPECT_EQ(pair->gold, 7);
    EXPECT_EQ(pair->ruby, 2) << "a tenth of the ruby, truncated";
}

} // namespace
} // namespace edgefall::testing
