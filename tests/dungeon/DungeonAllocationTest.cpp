// Counts heap allocations while the swords hit the max-damage dummy: after the first seconds a
// hit, the running total's text and its pulse allocate nothing but the odd growth of a pool.
// Frames with a level-up (it saves the game) and the two seconds of its window are left out.
#include "battle/Sword.h"
#include "battle/SwordController.h"
#include "core/RunStats.h"
#include "core/TimeUtil.h"
#include "data/ArmoryData.h"
#include "data/DatabaseManager.h"
#include "data/UserData.h"
#include "dungeon/DungeonController.h"
#include "dungeon/DungeonTicketButton.h"
#include "dungeon/MaxDamageDungeonController.h"
#include "engine/Button.h"
#include "engine/PlayerPrefs.h"
#include "scenes/Scenes.h"
#include "support/CountingNew.h"
#include "support/FreshGame.h"
#include "support/World.h"

#include <gtest/gtest.h>

namespace edgefall {
namespace {

using testing::World;

class DungeonAllocationTest : public ::testing::Test {
  protected:
    DungeonAllocationTest() {
        testing::ResetGameState();
        PlayerPrefs::SetInt("ALREADY_WATCH_TUTORIAL", 1);
        DatabaseManager::Instance().userData().level(12);
        for (ArmoryData& slot : DatabaseManager::Instance().armoryData())
            slot.isUnlocked(true); // every sword on the dummy

        scenes::RegisterGameScenes();
        world.Load(scenes::MAIN_SCENE);
        world.Step(2);
    }
    ~DungeonAllocationTest() override {
        g_Counting = false;
        testing::ResetGameState();
    }
    World world;
};

TEST_F(DungeonAllocationTest, HitsOnTheDummyDoNotAllocate) {
    auto* dungeon = FindObjectOfType<DungeonController>(true);
    auto* run = FindObjectOfType<MaxDamageDungeonController>(true);
    ASSERT_TRUE(dungeon && run);
    dungeon->ShowView(true);
    dungeon->m_ButtonMaxDamage->m_Button->onClick.Invoke();
    world.StepSeconds(4.5f); // the fade in
    // Swords that never wear out: a first break and repair would grow their pools mid-count.
    auto* swords = FindObjectOfType<SwordController>(true);
    ASSERT_TRUE(swords);
    for (auto* list : {&swords->m_Swords, &swords->m_SubSwords})
        for (Sword* s : *list) {
            s->m_Prop.m_MaxDurability = 1 << 30;
            s->m_Prop.m_CurrDurability = 1 << 30;
        }
    world.StepSeconds(5.f); // warm-up
    ASSERT_TRUE(run->isPlaying());

    long allocations = 0, frames = 0;
    int sinceLevelUp = 120;
    const int64_t hitsBefore = RunStats::Current().hits;
    for (int i = 0; i < 60 * 20; ++i) {
        const auto levelUps = RunStats::Current().levelUps;
        g_Allocations = 0;
        g_Counting = true;
        world.Step();
        g_Counting = false;
        if (RunStats::Current().levelUps != levelUps) sinceLevelUp = 0;
        if (sinceLevelUp++ < 120) continue;
        allocations += g_Allocations.load();
        ++frames;
    }
    const int64_t hits = RunStats::Current().hits - hitsBefore;
    EXPECT_TRUE(run->isPlaying());
    EXPECT_GT(hits, 300);
    EXPECT_GT(frames, 900);
    // Thirty seconds leave no room for a long warm-up: the tween pool may still reach a new
    // busiest moment once or twice (a pulse restarted on every hit), but a hit itself is free.
    EXPECT_LT(allocations * 20, hits)
        << allocations << " allocations over " << frames << " frames and " << hits << " hits";
}

} // namespace
} // namespace edgefall
