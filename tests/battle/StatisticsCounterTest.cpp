// How the battle feeds the lifetime statistics: each hit shared out between the sword that struck,
// fever and the gold boost so that the sources add up to what was dealt and paid.
#include "SwordTestSupport.h"

#include "battle/BattleController.h"
#include "battle/StatisticsCounter.h"
#include "battle/SwordController.h"
#include "data/ShopData.h"
#include "data/StatisticsData.h"

#include <numeric>
#include <optional>

namespace edgefall {
namespace {

using testing::SwordWorldTest;

// Holds copies of the totals by value, so a snapshot stays as it was while the live statistics go
// on counting.
struct Totals {
    std::array<BigInteger, StatSource::COUNT> damage, gold;
};
Totals Snapshot() {
    const StatisticsData& s = DatabaseManager::Instance().statisticsData();
    Totals t;
    for (int i = 0; i < StatSource::COUNT; ++i) {
        t.damage[size_t(i)] = s.damage(i);
        t.gold[size_t(i)] = s.gold(i);
    }
    return t;
}
// Starts from a BigInteger so the addition runs in that type; an empty vector gives the default
// value, the same one the tests use for "nothing counted".
BigInteger Sum(const std::vector<BigInteger>& v) {
    return std::accumulate(v.begin(), v.end(), BigInteger());
}

using StatisticsCounterTest = testing::SwordFieldTest;

// The slot 0 sword only lends its strength to the touch sword. No attack tick runs, so a total
// that grows under another source means a touch was credited to the wrong one.
TEST_F(StatisticsCounterTest, OnlyTouchesHittingCountOnlyForTheTouchSword) {
    SwordController& c = *refs.swordController;
    c.m_Swords[0]->gameObject().SetActive(true);
    c.m_Swords[0]->m_Prop.rawDamage = 90;
    c.m_Swords[0]->m_Prop.rawGoldPerAttack = 4;
    std::vector<Enemy*> enemies{MakeEnemy(1'000'000)};
    const Totals before = Snapshot();
    // The recorder is cleared right after the snapshot so both cover the same five touches;
    // anything that hits between the two lines would make the sums differ.
    hits = {};
    for (int i = 0; i < 5; ++i)
        c.ActiveTouchAction(enemies);
    ASSERT_EQ(hits.damage.size(), 5u);
    const Totals after = Snapshot();
    for (int s = 0; s < StatSource::COUNT; ++s) {
        SCOPED_TRACE(StatSource::RowName(s));
        const BigInteger damage = after.damage[size_t(s)] - before.damage[size_t(s)];
        const BigInteger gold = after.gold[size_t(s)] - before.gold[size_t(s)];
        EXPECT_EQ(damage, s == StatSource::TOUCH ? Sum(hits.damage) : BigInteger());
        EXPECT_EQ(gold, s == StatSource::TOUCH ? Sum(hits.gold) : BigInteger());
    }
    const StatisticsData& stats = DatabaseManager::Instance().statisticsData();
    // The recent figure is compared with the whole total, not with the difference taken above, so
    // touch damage counted before this test would have to be recent as well.
    EXPECT_EQ(stats.recentDamage(StatSource::TOUCH), after.damage[StatSource::TOUCH]);
}

// A battle left to itself, under fever and the gold boost, with touches: whatever the mix, the
// sources add up to every damage and gold the hits announced, and the main swords count apart.
TEST_F(StatisticsCounterTest, TheSourcesAddUpToEveryHitOfABattle) {
    SwordController& c = *refs.swordController;
    for (Sword* s : c.m_Swords) {
        s->gameObject().SetActive(true);
        s->m_Prop.rawDamage = 40;
        s->m_Prop.rawGoldPerAttack = 3;
        // A 2 % bonus on such small gold leaves fractions, as in 9 x 1.02 = 9.18 for a boosted 3,
        // so shares that were rounded separately could miss the paid sum.
        s->m_Prop.additionalGoldRatio = 0.02f;
    }
    // Enough health to outlast the whole fight; a dead target would stop paying the swords.
    std::vector<Enemy*> enemies{MakeEnemy(1'000'000'000)};
    // The boost is bought before the snapshot so that it covers the whole measured span of about
    // seven seconds.
    DatabaseManager::Instance().shopData().ActiveGoldBoost();
    world.StepSeconds(1.f);
    const Totals before = Snapshot();
    hits = {};
    // The attack tick and the touches, by hand: this field has no enemy controller to feed them.
    auto fight = [&](int ticks) {
        for (int i = 0; i < ticks; ++i) {
            c.AssignTargetToWeapons(enemies);
            c.AttackAutomatically(enemies);
            // Touching on even ticks gives 10 touches before fever and 15 during it, mixed in with
            // the swings.
            if (i % 2 == 0) c.ActiveTouchAction(enemies);
            world.StepSeconds(0.1f);
        }
    };
    fight(20);
    EventManager::Instance().Broadcast(EventId::START_FEVER_MODE);
    fight(30);
    EventManager::Instance().Broadcast(EventId::END_FEVER_MODE);
    // Swings already under way when the last tick ends still need time to land, and the totals
    // must be read after they do.
    world.StepSeconds(2.f);
    const Totals after = Snapshot();
    BigInteger damage, gold;
    for (int s = 0; s < StatSource::COUNT; ++s) {
        damage += after.damage[size_t(s)] - before.damage[size_t(s)];
        gold += after.gold[size_t(s)] - before.gold[size_t(s)];
    }
    // Keeps the equalities below from passing as zero against zero.
    ASSERT_GT(hits.damage.size(), 20u);
    EXPECT_EQ(damage, Sum(hits.damage));
    EXPECT_EQ(gold, Sum(hits.gold));
    // Gold is compared here because the gold boost adds no damage: the boosts' source would show
    // no damage growth in a fight without press-attack repeats.
    for (int s : {0, 1, 2, int(StatSource::TOUCH), int(StatSource::FEVER), int(StatSource::BOOSTS)})
        EXPECT_GT(after.gold[size_t(s)], before.gold[size_t(s)]) << StatSource::RowName(s);
}

TEST(StatisticsCounterShare, EachHitIsSharedBetweenTheSwordFeverAndTheBoost) {
    // One hit as it is handed to CountHit, followed by the shares expected from it. damage is the
    // value before critical and ratio, finalDamage what was dealt, and gold what was paid out of a
    // fixed base of 10.
    struct Case {
        const char* label;
        int damage;
        bool feverCritical;
        int finalDamage;
        double damageRatio, goldRatio;
        bool boost, highCritical, pressRepeat;
        int gold;
        int swordDamage, feverDamage;
        int swordGold, boostGold, feverGold;
        // The source that must receive the base share: normally the slot passed in, but the boosts
        // for a press-attack repeat.
        int owner;
    };
    // Fever gets what remains once the sword's own part is taken out: 100 x 1.05 = 105 without the
    // critical, so 210 - 105 = 105 is fever's. For gold the boost comes first, lifting 10 to 30,
    // and fever takes the rest. The 91 is 10 x 3 x 3 x 1.02 = 91.8, cut to a whole number.
    const Case cases[] = {
        {"plain", 100, false, 100, 0.0, 0.0, false, false, false, 10, 100, 0, 10, 0, 0, 1},
        {"a critical of its own stays the sword's", 100, false, 200, 0.0, 0.0, false, false, false, 10, 200,
         0, 10, 0, 0, 1},
        {"critical only through fever", 100, true, 210, 0.05, 0.0, false, false, false, 10, 105, 105, 10, 0,
         0, 1},
        {"gold boost", 100, false, 100, 0.0, 0.0, true, false, false, 30, 100, 0, 10, 20, 0, 1},
        {"high-critical gold", 100, false, 100, 0.0, 0.0, false, true, false, 30, 100, 0, 10, 0, 20, 1},
        // 10 gold a hit, boost and fever, a 2 % gold bonus: 91 paid = 10 + 20 + 61.
        {"boost then fever", 100, true, 200, 0.0, 0.02, true, true, false, 91, 100, 100, 10, 20, 61, 1},
        {"a press-attack repeat is the boosts'", 50, false, 50, 0.0, 0.0, false, false, true, 10, 50, 0, 10,
         0, 0, StatSource::BOOSTS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The checks read absolute totals, not differences, so each row has to start from reset
        // statistics.
        testing::ResetGameState();
        const int source = c.pressRepeat ? int(StatSource::TOUCH) : 1;
        const BigInteger damage(c.damage), finalDamage(c.finalDamage), gpa(10), gold(c.gold);
        {
            // CountHit has no argument for a repeat; the live PressRepeat object is what tells it.
            // The inner block ends that object's life before the next row is counted.
            std::optional<StatisticsCounter::PressRepeat> repeat;
            if (c.pressRepeat) repeat.emplace();
            StatisticsCounter::CountHit({source, &damage, c.feverCritical, &finalDamage, c.damageRatio, &gpa,
                                         c.goldRatio, c.boost, c.highCritical, &gold});
        }
        const StatisticsData& s = DatabaseManager::Instance().statisticsData();
        EXPECT_EQ(s.damage(c.owner), BigInteger(c.swordDamage));
        EXPECT_EQ(s.damage(StatSource::FEVER), BigInteger(c.feverDamage));
        EXPECT_EQ(s.gold(c.owner), BigInteger(c.swordGold));
        // In the press-attack row the owner is the boosts' source itself, so its base share is
        // taken off first: 10 - 10 = 0. The other rows subtract zero.
        EXPECT_EQ(s.gold(StatSource::BOOSTS) -
                      (c.owner == StatSource::BOOSTS ? s.gold(c.owner) : BigInteger()),
                  BigInteger(c.boostGold));
        EXPECT_EQ(s.gold(StatSource::FEVER), BigInteger(c.feverGold));
        if (c.pressRepeat) {
            EXPECT_TRUE(s.damage(StatSource::TOUCH).IsZero());
        }
    }

    // A gold box: its base is the boxes', the boost's two thirds the boosts'.
    testing::ResetGameState();
    // Of the boosted 999, a third (333) is the base and 666 the boost's; the unboosted 50 is base
    // entirely, so the boxes end with 333 + 50 = 383.
    StatisticsCounter::CountBoxGold(BigInteger(999), true);
    StatisticsCounter::CountBoxGold(BigInteger(50), false);
    const StatisticsData& s = DatabaseManager::Instance().statisticsData();
    EXPECT_EQ(s.gold(StatSource::BOXES), BigInteger(383));
    EXPECT_EQ(s.gold(StatSource::BOOSTS), BigInteger(666));
    testing::ResetGameState();
}

} // namespace
} // namespace edgefall
