/*
 * Drives the stage controller through normal stages, boss fights, defeats, rebirths, the endless
 * stage and dungeons, over a fake battle that spawns nothing and only logs its calls. A test picks
 * the saved position with Start, reports enemy deaths as events through KillAll, and steps the
 * world so that delayed calls, fades and the boss timer run. Results are read from the controller,
 * the user data, the logged battle calls and the event ids the fixture gathers. Many step lengths
 * sit just before or just after a delay, so a changed delay in the controller shows up as a
 * failure here.
 */
#include "stage/StageController.h"
#include "app/AnalyticsManager.h"
#include "app/LocalizationManager.h"
#include "core/EventIds.h"
#include "core/EventManager.h"
#include "core/RunStats.h"
#include "data/DatabaseManager.h"
#include "data/GameDatabase.h"
#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/FillBar.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "stage/IStageBattle.h"
#include "support/FreshGame.h"
#include "support/World.h"
#include "ui/Timer.h"
#include "ui/Toast.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace edgefall {
namespace {

// A battle field that only records what the flow asks of it.
class RecordedBattle final : public IStageBattle {
  public:
    const std::vector<Enemy*>& enemies() override { return list; }
    // The returned number is how many deaths the controller waits for before the stage counts as
    // beaten, so KillAll must be given the same count.
    int LoadNormalEnemies(StageData&, float ratio) override {
        calls.push_back("normal");
        ratios.push_back(ratio);
        return normalCount;
    }
    int LoadBossEnemyGroup(StageData&, float) override {
        calls.push_back("boss");
        // One boss and six escorts: KillAll(7, true) beats the group, KillAll(6, true) leaves one
        // escort alive.
        return 7;
    }
    void DisappearAllEnemies(std::function<void()> finish) override {
        calls.push_back("disappear");
        // Finishing 2 s later, not at once, keeps a reload pending for a while; the tests on
        // giving up and running out of time depend on that gap.
        DelayedCall(2.f, std::move(finish));
    }
    void RemoveAllEnemy() override { calls.push_back("remove"); }
    void SaveAllEnemiesState() override { calls.push_back("save"); }
    int RestoreAllEnemiesState() override {
        calls.push_back("restore");
        // With the default of 0 nothing is restored, so the controller has to load the enemies of
        // the stage anew.
        return restoreCount;
    }
    void ClearAllEnemiesState() override { calls.push_back("clear"); }
    void DestroyAllEnemiesInScene() override { calls.push_back("destroy"); }
    void EnableDroppingItem(Enemy*) override { calls.push_back("drops"); }
    void ResetAllDelayAttack() override { calls.push_back("resetDelay"); }

    // Counts exact matches since the log was last cleared; several tests clear it midway to ignore
    // the earlier calls.
    int Count(std::string_view what) const {
        int n = 0;
        for (const auto& c : calls)
            n += c == what ? 1 : 0;
        return n;
    }

    // Ten null entries give the list a length only; there is no enemy object behind them.
    std::vector<Enemy*> list = std::vector<Enemy*>(10, nullptr);
    std::vector<std::string> calls;
    std::vector<float> ratios;
    int normalCount = 3;
    int restoreCount = 0;
};

class StageControllerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::ResetGameState();
        // Only the id is kept, in order of arrival; the payload is dropped. Ids outside the four
        // listened to below never reach the list, so whole-list comparisons stay short.
        auto cb = [this](std::string_view id, const void*, const EventParam&) { events.emplace_back(id); };
        for (auto id : {EventId::DISABLE_ATTACK, EventId::ENABLE_ATTACK, EventId::DISABLE_DROP_FEVER_ITEM,
                        EventId::ENABLE_DROP_FEVER_ITEM})
            EventManager::Instance().Listen(id, &events, cb);

        // The tests read the player messages from this toast, so it is set up before any
        // controller exists.
        toast = world.Add<Toast>("Toast");
        toast->m_Text = toast->gameObject().AddComponent<Text>();
        toast->m_CanvasGroup = toast->gameObject().AddComponent<CanvasGroup>();
    }
    void TearDown() override { testing::ResetGameState(); }

    UserData& user() { return DatabaseManager::Instance().userData(); }
    static std::string Localized(std::string_view key) {
        const auto text = LocalizationManager::Instance().LocalizedText(key);
        // A missing key fails the test with its name, yet an empty string is returned below so
        // that the null pointer is not dereferenced.
        EXPECT_NE(text, nullptr) << key;
        return text ? *text : std::string();
    }
    // From the minor stage before the boss to the boss stage of the same major stage.
    void ReachBoss() {
        // Clears the normal stage and waits past its 2.5 s delay, so the caller must have started
        // at minor index 8.
        KillAll(battle.normalCount, false);
        world.StepSeconds(2.6f);
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_TRUE(stage->isBossStage());
    }
    // The names of the usage events written so far.
    std::vector<std::string> AnalyticsNames() const {
        // The file holds one JSON object per line; an object without a name yields an empty
        // string.
        std::vector<std::string> names;
        std::ifstream in(AnalyticsManager::Instance().analyticsPath());
        for (std::string line; std::getline(in, line);)
            names.push_back(nlohmann::json::parse(line, nullptr, false).value("name", ""));
        return names;
    }

    // Builds the controller over the saved position and starts the battle.
    StageController* Start(int major, int minor) {
        // The saved position has to be in place before LoadStage below, which takes the starting
        // stage from it.
        user().majorStageIdx(major);
        user().minorStageIdx(minor);
        GameObject* go = world.Create("StageController");
        stage = go->AddComponent<StageController>();
        stage->m_Battle = &battle;
        auto* timerGO = world.Create("BossTimer");
        auto* bar = timerGO->AddComponent<FillBar>();
        stage->m_BossTimer = timerGO->AddComponent<Timer>();
        stage->m_BossTimer->m_ProgressBar = bar;
        stage->m_FadeImage = world.Add<Image>("Fade");
        // The overlay starts fully transparent, so a high FadeAlpha later can only come from a
        // fade.
        stage->m_FadeImage->color = {0, 0, 0, 0};
        stage->m_BackgroundRoot = &world.Create("BackgroundRoot")->transform();
        stage->m_StageText = world.Add<Text>("StageText");
        stage->m_GiveUpButton = world.Create("GiveUp");
        stage->m_BossIcon = world.Create("BossIcon");
        stage->m_DungeonButton = world.Add<Button>("Dungeon");
        world.Step(); // Start: idle boss timer
        stage->LoadStage();
        // Drops the ids raised while loading, so a test sees only what happens after its start.
        events.clear();
        return stage;
    }
    // Every enemy of the stage dies now.
    void KillAll(int count, bool boss) {
        // With boss set, the first death is the boss and the rest are normal ones: a count of 7
        // sends one boss death and six normal deaths. The events carry a null enemy.
        for (int i = 0; i < count; ++i)
            EventManager::Instance().Broadcast(i == 0 && boss ? EventId::ENEMY_BOSS_DEAD
                                                              : EventId::ENEMY_NORMAL_DEAD,
                                               EventParam(static_cast<Enemy*>(nullptr)));
    }
    bool TimerShown() const { return stage->m_BossTimer->gameObject().activeSelf(); }
    // Maps the alpha byte to 0 to 1, so 255 reads as 1.
    float FadeAlpha() const { return float(stage->m_FadeImage->color.a) / 255.f; }

    testing::World world;
    RecordedBattle battle;
    StageController* stage = nullptr;
    Toast* toast = nullptr;
    std::vector<std::string> events;
};

// Minor index 9 is the boss. A game saved there resumes at 8, the user data is corrected as well,
// and the title counts from one: indices 2 and 8 show as 3-9.
TEST_F(StageControllerTest, SavedBossStageResumesTheStageBeforeIt) {
    Start(2, 9);
    EXPECT_EQ(stage->currMinorStageIdx(), 8);
    EXPECT_EQ(user().minorStageIdx(), 8);
    EXPECT_FALSE(stage->isBossStage());
    EXPECT_EQ(stage->m_StageText->text, "STAGE 3-9");
    // The order matters as well: the old field is destroyed before the new enemies are loaded.
    EXPECT_EQ(battle.calls, (std::vector<std::string>{"destroy", "normal"}));
    EXPECT_FLOAT_EQ(battle.ratios.back(), 0.09f); // minor stage k adds k + 1 percent
    EXPECT_EQ(stage->currentBackground(), DatabaseManager::Instance().FindStageDataAt(2).info.bgPrefab);
}

TEST_F(StageControllerTest, NormalStageClearsAfterTheLastDeathAndTwoAndAHalfSeconds) {
    Start(0, 3);
    // Two of the three enemies die, so one is left and the stage is not finished.
    KillAll(2, false);
    EXPECT_EQ(battle.Count("drops"), 0);
    KillAll(1, false);
    EXPECT_EQ(battle.Count("drops"), 1); // only the last enemy drops boxes
    EXPECT_TRUE(stage->isStageFinishPending());
    // 2.4 s is short of the 2.5 s delay; the 0.2 s below makes 2.6 s and crosses it.
    world.StepSeconds(2.4f);
    EXPECT_EQ(user().minorStageIdx(), 3);
    world.StepSeconds(0.2f);
    EXPECT_EQ(user().minorStageIdx(), 4);
    EXPECT_EQ(stage->m_StageText->text, "STAGE 1-5");
    EXPECT_EQ(battle.Count("resetDelay"), 1);
    EXPECT_EQ(RunStats::Current().stagesCleared, 1);
}

TEST_F(StageControllerTest, BossOfMajorFourClearsIntoAFadedMajorFive) {
    Start(4, 8);
    KillAll(3, false);
    world.StepSeconds(2.6f);
    ASSERT_TRUE(stage->isBossStage());
    EXPECT_TRUE(TimerShown());
    EXPECT_EQ(events, std::vector<std::string>{"DISABLE_DROP_FEVER_ITEM"});
    EXPECT_FALSE(stage->m_DungeonButton->interactable);
    const std::string before = stage->currentBackground();

    KillAll(7, true);
    // The row is marked cleared as soon as the last enemy dies, before the delay that moves on to
    // the next stage.
    EXPECT_TRUE(DatabaseManager::Instance().FindStageDataAt(4).isCleared());
    world.StepSeconds(2.6f); // boss cleared: major 5 opens with a fade
    EXPECT_EQ(stage->currMajorStageIdx(), 5);
    EXPECT_FALSE(TimerShown());
    // The fever item is released when the boss stage ends, and attacks are then blocked for the
    // fade.
    EXPECT_EQ(events, (std::vector<std::string>{"DISABLE_DROP_FEVER_ITEM", "ENABLE_DROP_FEVER_ITEM",
                                                "DISABLE_ATTACK"}));
    EXPECT_TRUE(stage->isFading());
    // The fade has begun but the screen is not black yet, so the old background must still be in
    // place.
    EXPECT_EQ(stage->currentBackground(), before);
    world.StepSeconds(1.05f); // black: field rebuilt, game saved, new background
    EXPECT_GT(FadeAlpha(), 0.95f);
    EXPECT_TRUE(DatabaseManager::Instance().HasSaveFile());
    EXPECT_EQ(stage->currentBackground(), DatabaseManager::Instance().FindStageDataAt(5).info.bgPrefab);
    EXPECT_EQ(stage->m_StageText->text, "STAGE 6-1");
    world.StepSeconds(3.f);
    EXPECT_EQ(events.back(), "ENABLE_ATTACK");
    EXPECT_LT(FadeAlpha(), 0.05f);
    EXPECT_EQ(RunStats::Current().bossesCleared, 1);
}

// Major 6 is not a multiple of five, so its load skips the fade and attacks are never disabled.
TEST_F(StageControllerTest, BossOfMajorFiveClearsIntoMajorSixAtOnce) {
    Start(5, 8);
    KillAll(3, false);
    world.StepSeconds(2.6f);
    const std::string before = stage->currentBackground();
    KillAll(7, true);
    world.StepSeconds(2.6f);
    EXPECT_EQ(stage->currMajorStageIdx(), 6);
    EXPECT_EQ(stage->currMinorStageIdx(), 0);
    EXPECT_FALSE(stage->isFading());
    EXPECT_EQ(stage->currentBackground(), before); // only the faded load changes the background
    EXPECT_EQ(std::count(events.begin(), events.end(), "DISABLE_ATTACK"), 0);
}

TEST_F(StageControllerTest, TimerRunningOutSendsTheSurvivorsAwayAndRestartsTheMajorStage) {
    Start(3, 8);
    KillAll(3, false);
    world.StepSeconds(2.6f);
    ASSERT_TRUE(stage->isBossStage());
    battle.calls.clear();
    // The boss is among the six dead, yet the stage is not won: the whole group has to fall before
    // the timer ends.
    KillAll(6, true); // one escort left
    // 29.9 s and the 0.2 s below straddle the 30 s boss timer.
    world.StepSeconds(29.9f);
    EXPECT_EQ(battle.Count("disappear"), 0);
    world.StepSeconds(0.2f);
    EXPECT_EQ(battle.Count("disappear"), 1);
    EXPECT_EQ(battle.Count("drops"), 0); // the survivor vanishes without dropping
    EXPECT_EQ(events.back(), "ENABLE_DROP_FEVER_ITEM");
    EXPECT_FALSE(TimerShown());
    EXPECT_EQ(toast->message(), Localized("TOAST_BOSS_FAILED"));
    // About 1.6 s after the timeout the boss stage still stands; the 0.6 s below brings it to
    // about 2.2 s, past the fake battle's 2 s.
    world.StepSeconds(1.5f); // the field reloads 2 s after the enemies vanish
    EXPECT_EQ(stage->currMinorStageIdx(), 9);
    world.StepSeconds(0.6f);
    EXPECT_EQ(stage->currMajorStageIdx(), 3);
    EXPECT_EQ(stage->currMinorStageIdx(), 0);
    EXPECT_FALSE(stage->isBossStage());
    EXPECT_EQ(RunStats::Current().bossesFailed, 1);
}

TEST_F(StageControllerTest, GivingUpReleasesTheFeverItemAndRestarts) {
    Start(1, 8);
    KillAll(3, false);
    world.StepSeconds(2.6f);
    events.clear();
    stage->GiveUpBossStage();
    EXPECT_EQ(events, std::vector<std::string>{"ENABLE_DROP_FEVER_ITEM"});
    EXPECT_FALSE(stage->m_GiveUpButton->activeSelf());
    EXPECT_EQ(toast->message(), Localized("TOAST_BOSS_GIVE_UP"));
    // Just over the 2 s the fake battle takes to report the enemies gone.
    world.StepSeconds(2.1f);
    EXPECT_EQ(stage->currMinorStageIdx(), 0);
    // The single disappear call came from giving up; a timer still running would add a second one
    // within these 30 s.
    world.StepSeconds(30.f); // the stopped timer never fails the stage again
    EXPECT_EQ(battle.Count("disappear"), 1);
}

TEST_F(StageControllerTest, RebirthGoesTenMajorStagesBackWithAFade) {
    // 25 goes back to 15, while 7 would fall to -3 and stops at 0.
    for (auto [from, to] : {std::pair{7, 0}, std::pair{25, 15}}) {
        Start(from, 4);
        stage->LoadRebirthStage();
        // Long enough for the whole fade, up to the event that enables attacks again.
        world.StepSeconds(4.1f);
        EXPECT_EQ(stage->currMajorStageIdx(), to);
        EXPECT_EQ(user().majorStageIdx(), to);
        EXPECT_EQ(user().minorStageIdx(), 0);
        EXPECT_EQ(events.front(), "DISABLE_ATTACK");
        EXPECT_EQ(events.back(), "ENABLE_ATTACK");
        // The old controller has to go before the next round starts another one on the same battle
        // and event list.
        Destroy(&stage->gameObject());
        world.Step();
    }
}

TEST_F(StageControllerTest, BeatingTheLastBossTurnsToTheEndlessStage) {
    const int rows = DatabaseManager::Instance().GetTotalStagesCount();
    ASSERT_EQ(rows, 50);
    // Of the 50 rows the last index is 49. Beating the boss of 48 asks for 49, which turns into
    // the endless index 99.
    Start(48, 8);
    KillAll(3, false);
    world.StepSeconds(2.6f);
    KillAll(7, true);
    world.StepSeconds(2.6f);
    EXPECT_EQ(stage->currMajorStageIdx(), 99);
    EXPECT_EQ(stage->m_StageText->text, "CHAOS");
    EXPECT_EQ(toast->message(), *LocalizationManager::Instance().LocalizedText("TOAST_CLEAR_ALL_STAGE"));
    EXPECT_EQ(user().maxMajorStageIdx(), 99);
    // The endless stage still counts its minor stages, here from 0 to 1, although the title no
    // longer shows them.
    KillAll(3, false);
    world.StepSeconds(2.6f);
    EXPECT_EQ(stage->m_StageText->text, "CHAOS");
    EXPECT_EQ(stage->currMinorStageIdx(), 1);
}

TEST_F(StageControllerTest, DungeonDuringABossStageDiscardsItAndReturnStartsItAgain) {
    Start(2, 8);
    KillAll(3, false);
    world.StepSeconds(2.6f);
    ASSERT_TRUE(stage->isBossStage());
    // Saving during a boss fight clears the stored enemies, so the fight cannot be resumed
    // halfway.
    stage->SaveCurrentStage();
    EXPECT_EQ(battle.Count("clear"), 1);
    std::vector<std::string> dungeon;
    // The three callbacks run at different moments: load while the screen is black, loaded once
    // the fade is over, finish when the dungeon's timer runs out.
    stage->LoadDungeonWithFade([&] { dungeon.push_back("load"); }, [&] { dungeon.push_back("loaded"); },
                               [&] { dungeon.push_back("finish"); });
    EXPECT_FALSE(TimerShown());
    world.StepSeconds(1.05f);
    EXPECT_EQ(dungeon, std::vector<std::string>{"load"});
    EXPECT_EQ(stage->currentBackground(), stage->m_DungeonBGPrefab);
    world.StepSeconds(3.f);
    EXPECT_EQ(dungeon, (std::vector<std::string>{"load", "loaded"}));
    EXPECT_TRUE(TimerShown());
    world.StepSeconds(30.1f);
    EXPECT_EQ(dungeon.back(), "finish"); // the dungeon's own end, not a failed boss
    EXPECT_EQ(battle.Count("disappear"), 0);

    battle.calls.clear();
    stage->LoadMainFieldWithFade();
    world.StepSeconds(1.05f);
    // Restore returns 0 here, so the boss group is loaded afresh, and only after the old enemies
    // are removed and the restore was tried.
    EXPECT_EQ(battle.calls, (std::vector<std::string>{"remove", "restore", "boss"}));
    EXPECT_TRUE(stage->isBossStage());
    EXPECT_TRUE(TimerShown());
    world.StepSeconds(3.f);
    EXPECT_EQ(events.back(), "ENABLE_ATTACK");
    // The fade's end leaves it a boss stage: beating it ends the major stage.
    EXPECT_TRUE(stage->isBossStage());
    KillAll(7, true);
    world.StepSeconds(2.6f);
    EXPECT_EQ(stage->currMajorStageIdx(), 3);
    EXPECT_EQ(stage->currMinorStageIdx(), 0);
}

TEST_F(StageControllerTest, AStepPendingForAnOlderFieldStandsDownWhenANewerLoadStarts) {
    // Each case leaves a boss stage one way while a newer load begins; that load's field must be
    // the only one built afterwards.
    enum class Leave { GiveUp, TimerOut, StageCleared };
    enum class Newer { Rebirth, Dungeon };
    const struct {
        const char* name;
        Leave leave;
        Newer newer;
        // A rebirth builds one normal field of its own; a dungeon builds none, so a normal load
        // there could only come from the older step.
        int normalLoads; // after the newer load began
    } cases[] = {
        {"given up, then a rebirth", Leave::GiveUp, Newer::Rebirth, 1},
        {"timer out early in a rebirth fade", Leave::TimerOut, Newer::Rebirth, 1},
        {"given up, then a dungeon", Leave::GiveUp, Newer::Dungeon, 0},
        {"boss beaten, then a dungeon", Leave::StageCleared, Newer::Dungeon, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start(12, 8);
        ReachBoss();
        // Leaves less than a second on the boss timer, so it runs out while the rebirth fade is
        // still going.
        if (c.leave == Leave::TimerOut) world.StepSeconds(29.5f);
        if (c.leave == Leave::GiveUp) stage->GiveUpBossStage();
        if (c.leave == Leave::StageCleared) KillAll(7, true);
        // Cleared after leaving the boss and before the newer load, so only the calls from then on
        // are counted.
        battle.calls.clear();
        if (c.newer == Newer::Rebirth)
            stage->LoadRebirthStage();
        else
            stage->LoadDungeonWithFade({}, {}, {});
        // Outlasts the 2 s vanishing, the 2.5 s clear delay and the fade, so a stale step would
        // have shown itself by now.
        world.StepSeconds(6.f);
        EXPECT_EQ(battle.Count("normal"), c.normalLoads);
        EXPECT_EQ(battle.Count("boss"), 0);
        if (c.newer == Newer::Rebirth) {
            EXPECT_EQ(stage->currMajorStageIdx(), 2);
            // A second load for the older field could also spoil the count, so it must match
            // exactly one group; major 12 less ten gives the 2 above.
            EXPECT_EQ(stage->currEnemyCount(), battle.normalCount);
        }
        Destroy(&stage->gameObject());
        world.Step();
    }
}

TEST_F(StageControllerTest, RebirthDuringABossFightGivesTheFeverItemsBack) {
    Start(12, 8);
    ReachBoss();
    events.clear();
    stage->LoadRebirthStage();
    world.StepSeconds(4.1f);
    // The fever item comes back during the fade, between blocking and enabling attacks, and
    // exactly once.
    EXPECT_EQ(events,
              (std::vector<std::string>{"DISABLE_ATTACK", "ENABLE_DROP_FEVER_ITEM", "ENABLE_ATTACK"}));
    EXPECT_FALSE(TimerShown());
    EXPECT_FALSE(stage->m_GiveUpButton->activeSelf());
}

TEST_F(StageControllerTest, BossClearAndLossNameTheStagePlayed) {
    // The folder is created before the usage events are pointed at it, because AnalyticsNames
    // reads the file written there.
    std::filesystem::create_directories(world.dataDir());
    AnalyticsManager::Instance().SetFolder(world.dataDir());
    Start(3, 8);
    ReachBoss();
    stage->GiveUpBossStage();
    world.StepSeconds(2.1f);
    // After the lost fight the run is back at minor 0; this jumps straight to the same boss for
    // the winning fight.
    stage->LoadEnemiesAtStageImmediately(3, 9);
    KillAll(7, true);
    world.StepSeconds(2.6f);
    ASSERT_EQ(stage->currMajorStageIdx(), 4);
    std::vector<std::string> boss;
    for (const std::string& name : AnalyticsNames())
        if (name.find("_boss_") != std::string::npos) boss.push_back(name);
    // Both names carry the major index 3 of the fight, although the run already stands at 4 when
    // the clear is read.
    EXPECT_EQ(boss, (std::vector<std::string>{"fail_boss_3", "clear_boss_3"}));
    AnalyticsManager::Instance().SetFolder({});
}

} // namespace
} // namespace edgefall
