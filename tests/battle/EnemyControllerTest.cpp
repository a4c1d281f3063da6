/*
 * Exercises filling, saving, restoring and clearing the enemy field through a real EnemyController
 * in a stepped world. A test loads a group for a stage and reads it back from enemies(), a list of
 * slots in which null means empty. Fever mode is switched by broadcast events and the larger
 * groups by m_MonsterIncMode, both set before the load they should affect. Between loads the field
 * is cleared and the world stepped, so that one group is gone before the next arrives. Deaths and
 * drops are counted from the logged events.
 */
#include "EnemyTestSupport.h"

#include "battle/BossEnemy.h"
#include "battle/EnemyModel.h"
#include "battle/Gauge.h"
#include "battle/NormalEnemy.h"
#include "core/Utility.h"
#include "data/Entities.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"

#include "engine/Random.h"

#include <cmath>
#include <set>

namespace edgefall::testing {
namespace {

class EnemyControllerTest : public EnemyWorldTest {
  protected:
    EnemyController& ec() { return *refs.enemyController; }
    StageData Stage(int idx = 0) { return DatabaseManager::Instance().FindStageDataAt(idx); }
    // Skips the empty slots, so an index into the result equals the slot number only while no
    // empty slot comes before it. Nine fever enemies fill slots 0 to 8, and there the two agree.
    std::vector<Enemy*> Present() {
        std::vector<Enemy*> out;
        for (Enemy* e : ec().enemies())
            if (e) out.push_back(e);
        return out;
    }
    // Clears the field and lets the removed enemies go.
    void Clear() {
        ec().RemoveAllEnemy();
        world.Step();
    }
};

TEST_F(EnemyControllerTest, FeverFillsNineSlotsAlternatingTheTwoKinds) {
    EventManager::Instance().Broadcast(EventId::START_FEVER_MODE);
    StageData stage = Stage();
    EXPECT_EQ(ec().LoadNormalEnemies(stage, 0.01f), 9);
    const auto& list = ec().enemies();
    ASSERT_EQ(list.size(), size_t(EnemyController::MAX_ENEMIES_COUNT));
    EXPECT_EQ(list[9], nullptr) << "unused slots stay empty";
    const auto positions = Utility::GetEnemeisPositionForCount(9);
    for (int i = 0; i < 9; ++i) {
        Enemy* e = list[size_t(i)];
        ASSERT_NE(e, nullptr);
        ASSERT_TRUE(e->data().has_value());
        // Even slots share the kind of slot 0 and odd ones that of slot 1; slot 7, for example, is
        // compared with slot 1.
        EXPECT_EQ(e->data()->info.index, list[size_t(i % 2)]->data()->info.index) << "slot " << i;
        EXPECT_EQ(e->properties().rewardGold, stage.info.normalRewardGold);
        const Vec3 p = e->transform().localPosition();
        EXPECT_LE(std::fabs(p.x - positions[size_t(i)].x), 0.1f + 1e-5f);
        EXPECT_LE(std::fabs(p.y - positions[size_t(i)].y), 0.1f + 1e-5f);
        EXPECT_EQ(p.z, p.y) << "lower enemies stand in front";
        // 500 health with 1 % more, grown once by 1.05, then spread by up to 10 %.
        EXPECT_GE(e->properties().health, 476);
        // 500 with 1 % more is 505, and times 1.05 about 530.3. A tenth less is 477.2 and a tenth
        // more 583.3, so the bounds leave about one unit for rounding.
        EXPECT_LE(e->properties().health, 584);
    }
    // Either of the two kinds may have the lower index, so the smaller one is worked out here
    // instead of taking slot 0.
    EXPECT_EQ(ec().currEnemyIndex(), std::min(list[0]->data()->info.index, list[1]->data()->info.index));
    EXPECT_TRUE(DatabaseManager::Instance().FindEnemyDataAt(list[0]->data()->info.index).isUnlocked());

    EventManager::Instance().Broadcast(EventId::END_FEVER_MODE);
    Clear();
    EXPECT_LE(ec().LoadNormalEnemies(stage, 0.f), 7);
}

TEST_F(EnemyControllerTest, CountsWithAndWithoutTheMonsterIncrease) {
    StageData stage = Stage();
    for (bool monsterInc : {false, true}) {
        ec().m_MonsterIncMode = monsterInc;
        std::set<int> seen;
        // The counts are random, so many loads are needed before each common one can be expected
        // to have turned up. A count of 7 is accepted in both modes but not required.
        for (int i = 0; i < 300; ++i) {
            const int n = ec().LoadNormalEnemies(stage, 0.f);
            seen.insert(n);
            EXPECT_EQ(int(Present().size()), n);
            Clear();
        }
        const std::set<int> common = monsterInc ? std::set<int>{3, 4, 5, 6} : std::set<int>{1, 2, 3};
        for (int n : common)
            EXPECT_TRUE(seen.count(n)) << "count " << n << " monsterInc " << monsterInc;
        for (int n : seen)
            EXPECT_TRUE(common.count(n) || n == 7) << "count " << n << " monsterInc " << monsterInc;
    }
}

TEST_F(EnemyControllerTest, BossGroupIsTheBossAndSixEscortsWithoutKinds) {
    // This has to come before Stage(), which reads the stage data that the load is given.
    E_Stage::GetEntity(0).f_bossHealth("5000"); // the bounds below, whatever the tables say
    StageData stage = Stage();
    ASSERT_TRUE(stage.info.bossEnemy.has_value());
    EXPECT_EQ(ec().LoadBossEnemyGroup(stage, 0.f), 7);
    const auto& list = ec().enemies();
    ASSERT_NE(dynamic_cast<BossEnemy*>(list[0]), nullptr);
    EXPECT_EQ(list[0]->properties().rewardGold, stage.info.bossRewardGold);
    EXPECT_GE(list[0]->properties().health, 4499); // 5000, spread by up to 10 %, gain 0
    EXPECT_LE(list[0]->properties().health, 5500);
    for (int i = 1; i < 7; ++i) {
        ASSERT_NE(dynamic_cast<NormalEnemy*>(list[size_t(i)]), nullptr);
        EXPECT_FALSE(list[size_t(i)]->data().has_value()) << "a boss stage is never saved";
        // A fifth of 5000 is 1000, grown once by 1.05 to 1050. Spread by a tenth that gives 945 to
        // 1155, with one unit of slack at the lower end.
        EXPECT_GE(list[size_t(i)]->properties().health, 944); // a fifth of 5000, grown once
        EXPECT_LE(list[size_t(i)]->properties().health, 1155);
    }
    EXPECT_EQ(list[7], nullptr);
    EXPECT_LE(ec().currEnemyIndex(), stage.info.bossEnemy->info.index);
    EXPECT_TRUE(DatabaseManager::Instance().FindEnemyDataAt(stage.info.bossEnemy->info.index).isUnlocked());
}

TEST_F(EnemyControllerTest, SavedFieldComesBackWithExactHealthAndWithoutTheDead) {
    EventManager::Instance().Broadcast(EventId::START_FEVER_MODE);
    StageData stage = Stage();
    ASSERT_EQ(ec().LoadNormalEnemies(stage, 0.f), 9);
    auto before = Present();
    // A light hit leaves this enemy alive with health below its maximum, so the restore has to
    // bring back two different numbers.
    before[1]->Damage(10, false, false);
    before[2]->Damage(1000000, false, false); // dead: saved as an empty slot
    // These are copied now because Clear removes the enemies, and the pointers in before must not
    // be used after it.
    const BigInteger health1 = before[1]->properties().health;
    const BigInteger max1 = before[1]->properties().maxHealth;
    const Vec3 pos1 = before[1]->transform().localPosition();
    const int kind1 = before[1]->data()->info.index;
    ec().SaveAllEnemiesState();
    Clear();
    EXPECT_TRUE(Present().empty());

    // Nine were saved and one of them was dead, so eight come back. The dead one leaves its slot
    // empty and the others keep their slot numbers.
    EXPECT_EQ(ec().RestoreAllEnemiesState(), 8);
    const auto& list = ec().enemies();
    EXPECT_EQ(list[2], nullptr);
    ASSERT_NE(list[1], nullptr);
    EXPECT_EQ(list[1]->properties().health, health1);
    EXPECT_EQ(list[1]->properties().maxHealth, max1);
    EXPECT_EQ(list[1]->data()->info.index, kind1);
    EXPECT_EQ(list[1]->properties().rewardGold, stage.info.normalRewardGold);
    // Two scatters of up to 0.1 around the same place can lie 0.2 apart, so the position gets that
    // slack while health must match exactly.
    EXPECT_LE(std::fabs(list[1]->transform().localPosition().x - pos1.x), 0.2f + 1e-5f);
    world.Step(2);
    // The gauge counts in thousandths, rounded up: 490 of 500 gives 980, and a sliver of health
    // still shows as 1.
    EXPECT_EQ(list[1]->m_Gauge->gaugeValue(), int(std::ceil(health1.ToDouble() / max1.ToDouble() * 1000.0)));

    Clear();
    ec().ClearAllEnemiesState();
    EXPECT_EQ(ec().RestoreAllEnemiesState(), 0);
}

TEST_F(EnemyControllerTest, ClearingTheFieldAndTheDebugKill) {
    StageData stage = Stage();
    ec().m_MonsterIncMode = true;
    const int n = ec().LoadNormalEnemies(stage, 0.f);
    ec().KillCurrentEnemy();
    // The second call finds enemies that are already dying and must not report them again.
    ec().KillCurrentEnemy();
    EXPECT_EQ(log.Count(EventId::ENEMY_NORMAL_DEAD), n) << "each enemy dies once";
    world.StepSeconds(5.f);
    EXPECT_TRUE(Present().empty());

    ec().LoadNormalEnemies(stage, 0.f);
    int finished = 0;
    ec().DisappearAllEnemies([&] { ++finished; });
    for (Enemy* e : Present())
        EXPECT_FALSE(e->IsDamagable());
    // The callback is due about two seconds after the call: not yet at 1.9 and exactly once by
    // 2.1. The enemies themselves are looked for only a second later.
    world.StepSeconds(1.9f);
    EXPECT_EQ(finished, 0);
    world.StepSeconds(0.2f);
    EXPECT_EQ(finished, 1);
    world.StepSeconds(1.f);
    EXPECT_TRUE(Present().empty());
    // The log still holds the deaths of the first group, so an unchanged n means the second group
    // added none.
    EXPECT_EQ(log.Count(EventId::ENEMY_NORMAL_DEAD), n) << "vanishing is not dying";
    EXPECT_EQ(log.Count(EventId::DROP_ITEM_MULTIPLE), 0);
}

TEST_F(EnemyControllerTest, ASeedRepeatsTheSameField) {
    StageData stage = Stage();
    ec().m_MonsterIncMode = true;
    auto snapshot = [&] {
        std::vector<std::pair<std::string, Vec3>> out;
        for (Enemy* e : Present())
            out.emplace_back(e->properties().health.ToString(), e->transform().localPosition());
        return out;
    };
    std::vector<std::pair<std::string, Vec3>> runs[2];
    for (auto& run : runs) {
        // Reseeding at the start of each run makes the two comparable. The snapshot is taken of
        // the second load, so a draw from another source during the hits or frames before it would
        // shift the field and show.
        Random::Seed(42);
        ec().LoadNormalEnemies(stage, 0.f);
        // Hits between the loads draw only from the seeded generator, in the same order.
        for (Enemy* e : Present())
            e->Damage(1, true, true);
        world.Step(3);
        Clear();
        ec().LoadNormalEnemies(stage, 0.f);
        run = snapshot();
        Clear();
    }
    // Two empty snapshots would be equal and prove nothing.
    ASSERT_FALSE(runs[0].empty());
    EXPECT_EQ(runs[0], runs[1]);
}

TEST_F(EnemyControllerTest, DungeonTargetIsTheDummyWithHugeHealth) {
    ec().LoadMaxDamageEnemy();
    auto present = Present();
    ASSERT_EQ(present.size(), 1u);
    // Nine times ten to the 18th is just under the largest signed 64-bit number, about 9.22 times
    // ten to the 18th.
    EXPECT_GT(present[0]->properties().health, BigInteger::Pow(10, 18) * 9);
    EXPECT_EQ(present[0]->model()->m_Renderer->sprite,
              DatabaseManager::Instance().FindMaxDamageEnemyData().info.prefab);
}

} // namespace
} // namespace edgefall::testing
