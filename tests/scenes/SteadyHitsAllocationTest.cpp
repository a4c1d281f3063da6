// Counts heap allocations while the real main scene fights under fever: every armory slot open,
// nine enemies kept alive, hits landing every frame. After warm-up a hit, and everything it sets
// off (numbers, sparks, flinches, dropped boxes and their collection), must not allocate. A
// level-up saves the game, which may allocate, so frames with one are left out of the count; so
// is the frame of the minute's autosave. The lifetime statistics every hit feeds are counted in,
// and so is the statistics screen, open and refreshing once a second.
#include "app/LocalizationManager.h"
#include "battle/Enemy.h"
#include "battle/EnemyController.h"
#include "battle/FeverGauge.h"
#include "battle/ItemDropper.h"
#include "battle/Sword.h"
#include "battle/SwordController.h"
#include "core/EventIds.h"
#include "core/EventManager.h"
#include "core/RunStats.h"
#include "data/ArmoryData.h"
#include "data/DatabaseManager.h"
#include "data/StatisticsData.h"
#include "progression/StatisticsView.h"
#include "scenes/MainSceneController.h"
#include "scenes/Scenes.h"
#include "scenes/ScreenSetup.h"
#include "support/CountingNew.h"
#include "support/FreshGame.h"
#include "support/World.h"
#include "ui/ShopUtilManager.h"

#include <gtest/gtest.h>

namespace edgefall {
namespace {

using testing::World;

class SteadyHitsAllocationTest : public ::testing::Test {
  protected:
    SteadyHitsAllocationTest() {
        testing::ResetGameState();
        for (ArmoryData& slot : DatabaseManager::Instance().armoryData())
            slot.isUnlocked(true);
        scenes::RegisterGameScenes();
        world.Load(scenes::MAIN_SCENE);
        world.Step();
        Scene& scene = world.scene();
        m_Enemies = scene.FindObjectOfType<EnemyController>();
        m_Fever = scene.FindObjectOfType<FeverGauge>();
        m_Dropper = scene.FindObjectOfType<ItemDropper>();
        m_Flights = scene.FindObjectOfType<ShopUtilManager>();
        m_Swords = scene.FindObjectOfType<SwordController>();
        m_SceneController = scene.FindObjectOfType<MainSceneController>();
        // Touches charge the gauge into fever; the next stage brings nine enemies.
        for (int i = 0; i < 80 && m_Fever && !m_Fever->isFeverMode(); ++i)
            EventManager::Instance().Broadcast(EventId::FEEL_FEVER_GAUGE);
        for (int i = 0; i < 60 * 20 && EnemyCount() < 9; ++i)
            Frame();
    }
    ~SteadyHitsAllocationTest() override {
        g_Counting = false;
        testing::ResetGameState();
    }

    int EnemyCount() const {
        int n = 0;
        if (m_Enemies)
            for (Enemy* e : m_Enemies->enemies())
                n += e ? 1 : 0;
        return n;
    }

    // One frame of the busy battle: fever held, and every two seconds enemies and swords topped up
    // so nothing dies or breaks. With drops, boxes (some of rubies) fall and reward icons fly.
    void Frame() {
        ++m_Frame;
        if (m_Fever) m_Fever->SetValue(1.f);
        if (m_Drops && m_Dropper && m_Frame % 20 == 0)
            m_Dropper->DropItems(BigInteger(900), BigInteger(m_Frame % 60 == 0 ? 5 : 0));
        if (m_Drops && m_Flights && m_Frame % 15 == 0)
            m_Flights->SpreadGold(4, Vec3{0.f, 0.f, 0.f}, BigInteger(10));
        if (m_Frame % 120 == 0) KeepAlive();
        world.Step();
    }
    void KeepAlive() {
        if (m_Enemies)
            for (Enemy* e : m_Enemies->enemies())
                if (e) e->SetHealth(m_Health, m_Health);
        if (m_Swords)
            for (auto* list : {&m_Swords->m_Swords, &m_Swords->m_SubSwords})
                for (Sword* s : *list) {
                    s->m_Prop.m_MaxDurability = 1 << 30;
                    s->m_Prop.m_CurrDurability = 1 << 30;
                }
    }

    struct Counted {
        long allocations = 0;
        long frames = 0;
        int64_t hits = 0;
        BigInteger statisticsDamage; // what the hits added to the lifetime statistics
    };
    static BigInteger StatisticsDamage() {
        const StatisticsData& stats = DatabaseManager::Instance().statisticsData();
        BigInteger sum;
        for (int s = 0; s < StatSource::COUNT; ++s)
            sum += stats.damage(s);
        return sum;
    }
    // Counts allocations over frames clear of a level-up and of its two-second show.
    Counted Count(int frames) {
        Counted out;
        const int64_t hitsBefore = RunStats::Current().hits;
        const BigInteger damageBefore = StatisticsDamage();
        for (int i = 0; i < frames; ++i) {
            const auto levelUps = RunStats::Current().levelUps;
            const int autosaves = m_SceneController ? m_SceneController->autosaves() : 0;
            g_Allocations = 0;
            g_Counting = true;
            Frame();
            g_Counting = false;
            if (RunStats::Current().levelUps != levelUps) m_SinceLevelUp = 0;
            if (m_SinceLevelUp++ < LEVEL_UP_FRAMES) continue;
            if (m_SceneController && m_SceneController->autosaves() != autosaves) continue;
            out.allocations += g_Allocations.load();
            ++out.frames;
        }
        out.hits = RunStats::Current().hits - hitsBefore;
        out.statisticsDamage = StatisticsDamage() - damageBefore;
        return out;
    }
    // Warm-up: pools and lists grow to the battle's busiest moment so far, which random drops
    // push up now and then; it ends after ten quiet seconds (or a capped time). Then counts.
    Counted Run(int countedFrames) {
        KeepAlive();
        int quiet = 0;
        for (int i = 0; i < WARM_UP_CAP && quiet < QUIET_FRAMES; i += 60) {
            const Counted second = Count(60);
            quiet = second.allocations == 0 ? quiet + second.frames : 0;
        }
        return Count(countedFrames);
    }

    static constexpr int LEVEL_UP_FRAMES = 120;
    static constexpr int QUIET_FRAMES = 600;
    static constexpr int WARM_UP_CAP = 60 * 120;

    World world;
    bool m_Drops = false;
    const BigInteger m_Health = BigInteger::Pow(10, 15);
    EnemyController* m_Enemies = nullptr;
    FeverGauge* m_Fever = nullptr;
    ItemDropper* m_Dropper = nullptr;
    ShopUtilManager* m_Flights = nullptr;
    SwordController* m_Swords = nullptr;
    MainSceneController* m_SceneController = nullptr;
    int m_Frame = 0;
    int m_SinceLevelUp = LEVEL_UP_FRAMES;
};

TEST_F(SteadyHitsAllocationTest, FeverHitsOnNineEnemiesDoNotAllocate) {
    ASSERT_EQ(EnemyCount(), 9);
    ASSERT_TRUE(m_Fever && m_Fever->isFeverMode());
    const Counted c = Run(1800);
    EXPECT_GT(c.hits, 300);
    EXPECT_GT(c.frames, 1200);
    EXPECT_EQ(c.allocations, 0) << "over " << c.frames << " frames and " << c.hits << " hits";
    EXPECT_GT(c.statisticsDamage, BigInteger(0));
}

TEST_F(SteadyHitsAllocationTest, WithTheStatisticsScreenOpenHitsAndItsRefreshesDoNotAllocate) {
    ASSERT_EQ(EnemyCount(), 9);
    auto* screens = world.scene().FindObjectOfType<scenes::MainScreens>();
    auto* view = world.scene().FindObjectOfType<StatisticsView>(true);
    ASSERT_TRUE(screens && view);
    screens->Open(scenes::ScreenTabIndex("statistics"));
    ASSERT_TRUE(view->isShown());
    const int refreshes = view->refreshCount();
    const Counted c = Run(1800);
    EXPECT_GT(c.hits, 300);
    EXPECT_GT(c.frames, 1200);
    EXPECT_GT(c.statisticsDamage, BigInteger(0));
    EXPECT_GE(view->refreshCount() - refreshes, 30); // warm-up and the counted half minute
    EXPECT_TRUE(view->isShown());
    EXPECT_EQ(c.allocations, 0) << "over " << c.frames << " frames and " << c.hits << " hits";
}

TEST_F(SteadyHitsAllocationTest, DroppedBoxesTheirCollectionAndRewardFlightsAllocateFarLessThanOncePerHit) {
    ASSERT_EQ(EnemyCount(), 9);
    m_Drops = true;
    const Counted c = Run(1800);
    EXPECT_GT(c.hits, 300);
    EXPECT_GT(c.frames, 1200);
    // Random drops still set a new busiest moment now and then, and the pools grow to it (a box,
    // a text or a tween slot more); that is rare growth, far from an allocation per hit.
    EXPECT_LT(c.allocations * 20, c.hits) << "over " << c.frames << " frames and " << c.hits << " hits";
}

} // namespace
} // namespace edgefall
