// The stage flow over the real field of the main scene: what a long run leaves behind.
#include "battle/EnemyController.h"
#include "data/DatabaseManager.h"
#include "scenes/Scenes.h"
#include "stage/StageController.h"
#include "stage/StageRules.h"
#include "support/FreshGame.h"
#include "support/World.h"

#include <gtest/gtest.h>

namespace edgefall {
namespace {

class StageFieldTest : public ::testing::Test {
  protected:
    StageFieldTest() {
        testing::ResetGameState();
        scenes::RegisterGameScenes();
    }
    ~StageFieldTest() override { testing::ResetGameState(); }
};

TEST_F(StageFieldTest, BossAfterBossInTheEndlessStageKeepsTheObjectCountFlat) {
    // The endless stage never fades, so nothing but the enemies' own ends clears the field.
    DatabaseManager::Instance().userData().majorStageIdx(StageRules::ENDLESS_MAJOR_IDX);
    testing::World world;
    world.Load("1.Main");
    world.Step();
    Scene& scene = world.scene();
    auto* stage = scene.FindObjectOfType<StageController>();
    auto* enemies = scene.FindObjectOfType<EnemyController>();
    ASSERT_NE(stage, nullptr);
    ASSERT_NE(enemies, nullptr);

    auto beatBoss = [&] {
        enemies->RemoveAllEnemy();
        stage->LoadEnemiesAtStageImmediately(stage->currMajorStageIdx(), StageController::m_BossStageIdx);
        world.Step();
        enemies->KillCurrentEnemy();
        world.StepSeconds(8.f); // dying, drops, their flights and the next stage
        EXPECT_EQ(stage->currMinorStageIdx(), 0);
    };
    for (int i = 0; i < 3; ++i)
        beatBoss();
    const size_t settled = scene.objectCount();
    for (int i = 0; i < 30; ++i)
        beatBoss();
    EXPECT_EQ(stage->currMajorStageIdx(), StageRules::ENDLESS_MAJOR_IDX);
    // Pools may still grow a little; a beaten boss left behind per round is far more.
    EXPECT_LE(scene.objectCount(), settled + 10) << "from " << settled;
}

} // namespace
} // namespace edgefall
