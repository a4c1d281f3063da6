// The max-damage dungeon played through the real "1.Main": the tab, a ticket spent, the fade in,
// thirty seconds against the dummy, the result, the claim and the way home to a rebuilt field.
#include "battle/Enemy.h"
#include "core/EventIds.h"
#include "core/EventManager.h"
#include "core/RunStats.h"
#include "core/TimeUtil.h"
#include "data/DatabaseManager.h"
#include "data/DungeonData.h"
#include "data/UserData.h"
#include "dungeon/DungeonController.h"
#include "dungeon/DungeonTabView.h"
#include "dungeon/DungeonTicketButton.h"
#include "dungeon/MaxDamageDungeonController.h"
#include "dungeon/MaxDamageDungeonResultView.h"
#include "dungeon/MaxDamageDungeonView.h"
#include "engine/Button.h"
#include "engine/PlayerPrefs.h"
#include "engine/TabBar.h"
#include "engine/Text.h"
#include "progression/LevelUpController.h"
#include "progression/LevelUpView.h"
#include "scenes/Scenes.h"
#include "scenes/ScreenSetup.h"
#include "scenes/Spender.h"
#include "stage/StageController.h"
#include "support/FreshGame.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

namespace edgefall {
namespace {

using testing::World;

struct Spread {
    std::string id;
    BigInteger amount;
    int count = 0;
};

class DungeonRunTest : public ::testing::Test {
  protected:
    DungeonRunTest() {
        testing::ResetGameState();
        UseClock();
        scenes::RegisterGameScenes();
    }
    ~DungeonRunTest() override {
        EventManager::Instance().UnlistenAll(this);
        m_World.reset();
        scenes::SetScreenAtStart("");
        testing::ResetGameState();
    }

    void UseClock() {
        TimeUtil::SetClock(
            [this] { return std::chrono::system_clock::time_point(std::chrono::milliseconds(m_NowMs)); });
    }

    // A returning player of the given level and gold on "1.Main", started.
    void StartMain(int level, int64_t gold) {
        m_World = std::make_unique<World>();
        PlayerPrefs::SetInt("ALREADY_WATCH_TUTORIAL", 1);
        auto& db = DatabaseManager::Instance();
        db.userData().level(level);
        db.userData().gold(BigInteger(gold));
        m_World->Load(scenes::MAIN_SCENE);
        m_World->Step(2);
        for (std::string_view id : {EventId::ADD_GOLD_WITH_SPREAD, EventId::ADD_RUBY_WITH_SPREAD})
            EventManager::Instance().Listen(
                id, this, [this](std::string_view id, const void*, const EventParam& p) {
                    if (const auto* s = p.AsSpread())
                        m_Spreads.push_back({std::string(id), s->amount, s->count});
                });
    }

    // Steps frames while the wall clock follows game time, as a headless run has it.
    void Play(float seconds) {
        const int frames = int(std::lround(seconds / World::STEP));
        for (int i = 0; i < frames; ++i) {
            m_World->Step();
            m_NowMs += int64_t(std::lround(World::STEP * 1000.f));
        }
    }

    template <class T> T* Find() { return FindObjectOfType<T>(true); }
    DungeonController& dungeon() { return *Find<DungeonController>(); }
    MaxDamageDungeonController& maxDamage() { return *Find<MaxDamageDungeonController>(); }
    StageController& stage() { return *Find<StageController>(); }
    scenes::MainScreens& screens() { return *Find<scenes::MainScreens>(); }
    static DungeonData& row() { return DatabaseManager::Instance().maxDamageDungeonData(); }
    Button& ticketButton() { return *dungeon().m_ButtonMaxDamage->m_Button; }

    int EnemiesOnField() {
        int n = 0;
        for (Enemy* e : stage().GetCurrStageEnemies())
            n += e && e->isActiveAndEnabled() ? 1 : 0;
        return n;
    }

    // Opens the tab with the main panel's Dungeons button, presses Enter and waits out the fade.
    void EnterThroughTheTab() {
        Button* panelButton = stage().m_DungeonButton;
        ASSERT_NE(panelButton, nullptr);
        panelButton->onClick.Invoke();
        m_World->Step();
        ASSERT_EQ(screens().open(), scenes::ScreenTabIndex("dungeon"));
        ASSERT_TRUE(dungeon().m_View->isShown());
        ASSERT_TRUE(ticketButton().interactable);
        ticketButton().onClick.Invoke();
        m_World->Step();
        Play(4.5f); // fade out, hold, fade in, hold
    }

    int64_t m_NowMs = 1'800'000'000'000LL;
    std::unique_ptr<World> m_World;
    std::vector<Spread> m_Spreads;
};

// A whole run: a ticket goes, the field is saved and swapped for the dummy, the tab bar stays
// shut, thirty seconds of hits add up, the record is stored and saved, the doubled reward is
// paid and the field of before comes back with 4 of 5 tickets.
TEST_F(DungeonRunTest, AFullRunStoresTheRecordPaysDoubleAndRebuildsTheField) {
    StartMain(12, 50'000);
    Play(3.f);
    const int major = stage().currMajorStageIdx(), minor = stage().currMinorStageIdx();
    ASSERT_FALSE(stage().isBossStage());

    const double enteredAt = TimeUtil::CurrentMilliseconds(); // the clock stands while the tab opens
    EnterThroughTheTab();
    EXPECT_TRUE(dungeon().inDungeon());
    EXPECT_FALSE(dungeon().m_View->isShown());
    EXPECT_FALSE(screens().gameObject().activeInHierarchy()) << "the tab bar is put away during a run";
    EXPECT_EQ(row().ticketsCount(), 4);
    EXPECT_DOUBLE_EQ(row().allTicketsRegenTime(), enteredAt + 1800.0 * 1000.0);
    EXPECT_TRUE(maxDamage().isPlaying());
    EXPECT_EQ(EnemiesOnField(), 1) << "the dummy alone";
    dungeon().ShowView(true);
    EXPECT_FALSE(dungeon().m_View->isShown()) << "the tab does not open over a run";

    // A level gained mid-run shows its window; the run goes on under it.
    Find<LevelUpController>()->ShowLevelUp(13);
    Play(10.f);
    const BigInteger midway = maxDamage().accumDamage();
    EXPECT_GT(midway, BigInteger(0));
    Play(21.f);
    EXPECT_FALSE(maxDamage().isPlaying());
    EXPECT_EQ(RunStats::Current().dungeonRuns, 1);
    const BigInteger total = maxDamage().accumDamage();
    EXPECT_GT(total, midway);
    EXPECT_EQ(row().record(), total) << "a first run beats a record of 0";
    MaxDamageDungeonResultView* result = maxDamage().m_ResultView;
    ASSERT_TRUE(result->isShown());

    // Hits after the end change nothing.
    EventManager::Instance().Broadcast(EventId::ADD_DAMAGE, EventParam(BigInteger(999)));
    EXPECT_EQ(maxDamage().accumDamage(), total);

    const BigInteger gold = DatabaseManager::Instance().userData().gold();
    const BigInteger rewardGold = maxDamage().rewardGold(), rewardRuby = maxDamage().rewardRuby();
    EXPECT_GT(rewardGold, BigInteger(0));
    EXPECT_LE(rewardGold, gold / BigInteger(10)) << "a tenth of the gold held when the time ran out";
    EXPECT_GE(rewardRuby, BigInteger(1));
    EXPECT_LE(rewardRuby, BigInteger(4));
    m_Spreads.clear();
    result->m_ConfirmAdsButton->onClick.Invoke();
    ASSERT_EQ(m_Spreads.size(), 2u);
    EXPECT_EQ(m_Spreads[0].amount, rewardGold * BigInteger(2));
    EXPECT_EQ(m_Spreads[0].count, 20);
    EXPECT_EQ(m_Spreads[1].amount, rewardRuby * BigInteger(2));
    EXPECT_EQ(m_Spreads[1].count, rewardRuby.ToInt32() * 2);
    EXPECT_TRUE(dungeon().isLeaving());
    EXPECT_FALSE(result->isShown());

    Play(4.5f);
    EXPECT_FALSE(dungeon().inDungeon());
    EXPECT_TRUE(screens().gameObject().activeInHierarchy());
    EXPECT_GE(DatabaseManager::Instance().userData().gold(), gold + rewardGold * BigInteger(2));
    EXPECT_EQ(stage().currMajorStageIdx(), major);
    EXPECT_EQ(stage().currMinorStageIdx(), minor);
    EXPECT_GT(EnemiesOnField(), 0) << "the field rebuilt from the slots";
    EXPECT_EQ(dungeon().CurrentTickets(), 4);

    // The fade home saved it: the save file holds the record and the tickets.
    std::ifstream in(DatabaseManager::Instance().SaveFilePath(), std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    const std::optional<std::string> dump = DatabaseManager::Instance().DumpSaveJson(bytes);
    ASSERT_TRUE(dump);
    const nlohmann::json saved = nlohmann::json::parse(*dump)["tables"]["Dungeon"]["MaxDamage"];
    EXPECT_EQ(saved["record"], row().record().ToString());
    EXPECT_EQ(saved["tickectsCount"], 4);
    EXPECT_DOUBLE_EQ(saved["allTicketsRegenTime"].get<double>(), row().allTicketsRegenTime());
}

// Leaving before the time is up: no result, no reward, the record as it was, the ticket gone.
TEST_F(DungeonRunTest, LeavingEarlyKeepsTheRecordAndSpendsTheTicket) {
    row().record(BigInteger(7));
    StartMain(10, 1000);
    EnterThroughTheTab();
    Play(2.f);
    ASSERT_TRUE(maxDamage().isPlaying());
    GameObject* leave = stage().m_GiveUpDungeonButton;
    ASSERT_TRUE(leave && leave->activeInHierarchy());
    m_Spreads.clear();
    leave->GetComponent<Button>()->onClick.Invoke();
    Play(4.5f);
    EXPECT_FALSE(dungeon().inDungeon());
    EXPECT_FALSE(maxDamage().m_ResultView->isShown());
    EXPECT_TRUE(m_Spreads.empty());
    EXPECT_EQ(row().record(), BigInteger(7));
    EXPECT_EQ(RunStats::Current().dungeonRuns, 0);
    EXPECT_EQ(dungeon().CurrentTickets(), 4);
    EXPECT_GT(EnemiesOnField(), 0);

    // A second ticket joins the end of the queue: two intervals after the first entry.
    const double firstDone = row().allTicketsRegenTime();
    EnterThroughTheTab();
    EXPECT_EQ(row().ticketsCount(), 3);
    EXPECT_DOUBLE_EQ(row().allTicketsRegenTime(), firstDone + 1800.0 * 1000.0);
    EXPECT_EQ(dungeon().m_ButtonMaxDamage->m_TicketText->text, "3 / 5");
}

// The result window shown on the main field (the debug panel can) pays and closes there, and
// the field stays as it is.
TEST_F(DungeonRunTest, AResultShownOnTheFieldPaysAndClosesWithoutAFade) {
    StartMain(3, 1000);
    maxDamage().ShowResult();
    MaxDamageDungeonResultView* result = maxDamage().m_ResultView;
    ASSERT_TRUE(result->isShown());
    result->m_ConfirmButton->onClick.Invoke();
    EXPECT_FALSE(result->isShown());
    EXPECT_EQ(m_Spreads.size(), 2u);
    EXPECT_FALSE(stage().isFading());
    EXPECT_FALSE(dungeon().inDungeon());
}

// The entry opens at level 10: below it the overlay covers the cell, and the spender stays out.
TEST_F(DungeonRunTest, BelowLevelTenTheEntryIsCoveredAndTheSpenderStaysOut) {
    for (int level : {9, 10}) {
        SCOPED_TRACE(level);
        testing::ResetGameState();
        UseClock();
        StartMain(level, 0);
        dungeon().ShowView(true);
        EXPECT_EQ(dungeon().m_MaxDamageDungeonBlock->activeSelf(), level < 10);
        dungeon().ShowView(false);
        scenes::Spender spender;
        spender.PlayDungeon();
        EXPECT_EQ(dungeon().inDungeon(), level >= 10);
        m_World.reset();
    }
}

// The greedy spender enters with a spare ticket, lets the run play out, takes the doubled reward
// and goes home; a boss fight keeps it out.
TEST_F(DungeonRunTest, TheSpenderPlaysARunToTheDoubledRewardButNotDuringABossFight) {
    StartMain(10, 20'000);
    scenes::Spender spender;
    ASSERT_TRUE(spender.PlayDungeon());
    Play(4.5f + 30.5f);
    ASSERT_TRUE(maxDamage().m_ResultView->isShown());
    const BigInteger reward = maxDamage().rewardGold();
    m_Spreads.clear();
    ASSERT_TRUE(spender.PlayDungeon());
    ASSERT_FALSE(m_Spreads.empty());
    EXPECT_EQ(m_Spreads[0].amount, reward * BigInteger(2));
    Play(4.5f);
    EXPECT_FALSE(dungeon().inDungeon());
    EXPECT_EQ(dungeon().CurrentTickets(), 4);

    stage().LoadEnemiesAtStageImmediately(stage().currMajorStageIdx(), StageController::m_BossStageIdx);
    Play(0.5f);
    ASSERT_TRUE(stage().isBossStage());
    EXPECT_FALSE(spender.PlayDungeon());
    EXPECT_FALSE(dungeon().inDungeon());
}

} // namespace
} // namespace edgefall
