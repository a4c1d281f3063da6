// The statistics tab: the seventh of the bottom bar, its screen following the battle once a
// second, its texts, and the report's statistics.
#include "scenes/Scenes.h"

#include "app/LocalizationManager.h"
#include "battle/Enemy.h"
#include "battle/EnemyController.h"
#include "core/EventIds.h"
#include "core/EventManager.h"
#include "core/IntegerUtil.h"
#include "core/NumberNotation.h"
#include "core/RunStats.h"
#include "data/DatabaseManager.h"
#include "data/ShopData.h"
#include "data/StatisticsData.h"
#include "engine/Input.h"
#include "engine/ListView.h"
#include "engine/PlayerPrefs.h"
#include "engine/TabBar.h"
#include "engine/Text.h"
#include "engine/UIRect.h"
#include "progression/StatisticsView.h"
#include "scenes/MainSceneRefs.h"
#include "scenes/RunReport.h"
#include "scenes/ScreenSetup.h"
#include "support/FreshGame.h"
#include "support/World.h"

#include <gtest/gtest.h>

namespace edgefall {
namespace {

using testing::World;

// Each test starts from a reset game with no scene loaded, so it can set the start screen or the
// user's level before calling StartMain. The world member is built before the constructor body
// runs and destroyed after the destructor body, so both resets happen while it exists.
class StatisticsScreenTest : public ::testing::Test {
  protected:
    StatisticsScreenTest() {
        testing::ResetGameState();
        PlayerPrefs::SetInt("ALREADY_WATCH_TUTORIAL", 1);
        scenes::RegisterGameScenes();
    }
    ~StatisticsScreenTest() override {
        // The start screen is set through a free function and outlives the fixture. Without this,
        // a test that asked for "statistics" would open that screen in the tests after it.
        scenes::SetScreenAtStart("");
        testing::ResetGameState();
    }
    // Whatever the scene should find while loading has to be set before this call.
    void StartMain() {
        world.Load("1.Main");
        world.Step(2);
    }
    // The path is relative to the root object named "ScreenCanvas". The result is null when that
    // root or the path under it is missing.
    GameObject* UI(const std::string& path) {
        for (Transform* root : world.scene().rootObjects())
            if (root->gameObject().name() == "ScreenCanvas") {
                Transform* t = root->transform().Find(path);
                return t ? &t->gameObject() : nullptr;
            }
        return nullptr;
    }
    // Press and release go into separate steps, so each is handled in its own frame. The assertion
    // on a null object returns only from this helper; the calling test runs on.
    void Click(GameObject* go) {
        ASSERT_NE(go, nullptr);
        const Vec2 at = go->GetComponent<UIRect>()->canvasBounds().center();
        Input::PointerDown(at);
        world.Step();
        Input::PointerUp(at);
        world.Step();
    }
    StatisticsView* View() {
        GameObject* v = UI("StatisticsView");
        return v ? v->GetComponent<StatisticsView>() : nullptr;
    }
    World world;
};

TEST_F(StatisticsScreenTest, TheSeventhTabOpensTheScreenWhichFollowsTheBattleOnceASecond) {
    StartMain();
    // Seven tabs side by side across the bar, none over another, the six others in their order.
    const char* tabs[] = {"ForgeTab",   "ArmoryTab",   "ShopTab",      "BookTab",
                          "DungeonTab", "SettingsTab", "StatisticsTab"};
    // Right edge of the tab before. Each tab must begin at or past it, which also proves the
    // left-to-right order of the names; starting at 0 keeps the first tab on the canvas.
    float right = 0.f;
    for (const char* name : tabs) {
        GameObject* tab = UI(std::string("TabBar/") + name);
        ASSERT_NE(tab, nullptr) << name;
        const RectF r = tab->GetComponent<UIRect>()->canvasBounds();
        EXPECT_GE(r.x, right) << name;
        right = r.right();
    }
    EXPECT_LE(right, 720.f);
    EXPECT_EQ(UI("TabBar/StatisticsTab/Label")->GetComponent<Text>()->text, "Statistics");
    EXPECT_EQ(scenes::ScreenTabIndex("statistics"), 6);

    Click(UI("TabBar/StatisticsTab"));
    StatisticsView* view = View();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->isShown());
    EXPECT_EQ(UI("TabBar")->GetComponent<TabBar>()->selected(), 6);
    // Opening the screen refreshes it at least once, so the later counts are measured from here
    // and not from zero.
    const int opened = view->refreshCount();
    EXPECT_GE(opened, 1);

    // The battle goes on under it; the texts are rebuilt once a second, not every frame.
    world.StepSeconds(0.5f);
    EXPECT_EQ(view->refreshCount(), opened);
    // Together with the half second above this makes 5.1 seconds, which holds five whole refresh
    // periods. The extra tenth keeps the fifth clear of rounding in the summed steps, and the
    // sixth is still far off.
    world.StepSeconds(4.6f);
    EXPECT_EQ(view->refreshCount(), opened + 5);

    const StatisticsData& stats = DatabaseManager::Instance().statisticsData();
    // Refreshing by hand brings the cached texts level with the live totals. No step runs before
    // the comparisons below, so the battle cannot move the totals in between.
    view->Refresh();
    ASSERT_FALSE(view->rows().empty());
    const StatisticsView::RowTexts& first = view->rows()[0];
    EXPECT_TRUE(first.isSource);
    EXPECT_EQ(first.labels[0], "Sword 1");
    EXPECT_FALSE(stats.damage(0).IsZero());
    EXPECT_EQ(first.values[1], IntegerUtil::ConvertToAbbreviation(stats.damage(0)));
    EXPECT_EQ(first.values[3], IntegerUtil::ConvertToAbbreviation(stats.gold(0)));
    // The rows on screen show the cached texts.
    world.Step();
    ListView* list = UI("StatisticsView/Body/List")->GetComponent<ListView>();
    GameObject* row = list->RowObjectAt(0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetComponent<StatisticsRow>()->m_Values[1]->text, first.values[1]);
    // Only the open slot's sword among the slots, then the five other sources, then the counts.
    const auto& rows = view->rows();
    // Index 0 is the sword, 1 to 5 are the other sources and 6 to 8 the counts, so rows[5] is the
    // last source and rows[6] the first count.
    ASSERT_EQ(rows.size(), 1u + 5u + 3u);
    EXPECT_EQ(rows[5].labels[0], "Shop boosts");
    EXPECT_FALSE(rows[6].isSource);
    EXPECT_EQ(rows[6].labels[0], "Enemies defeated");
    EXPECT_EQ(rows[8].labels[1], "Time played");

    Click(UI("StatisticsView/Header/Close"));
    EXPECT_FALSE(view->isShown());
    const int closed = view->refreshCount();
    // An open screen would refresh about twice in this time; a closed one must not refresh at all.
    world.StepSeconds(2.f);
    EXPECT_EQ(view->refreshCount(), closed);
}

TEST_F(StatisticsScreenTest, ANewNotationShowsAtOnceWhileOpen) {
    scenes::SetScreenAtStart("statistics");
    StartMain();
    StatisticsView* view = View();
    ASSERT_TRUE(view && view->isShown());
    // The amount is large enough to read differently in the two notations, which the inequality
    // below relies on.
    DatabaseManager::Instance().statisticsData().AddGold(StatSource::FEVER, BigInteger::Pow(10, 12));
    view->Refresh();
    // Counted from the end, because the number of sword rows at the front varies. With nine rows
    // this gives 9 - 3 - 2 = 4, just before the boosts at 5.
    const size_t fever = view->rows().size() - 3 - 2; // the fever's row, before the boosts'
    ASSERT_EQ(view->rows()[fever].labels[0], "Fever");
    const std::string letters = view->rows()[fever].values[3];
    const int refreshes = view->refreshCount();
    Notation::SetCurrent(NumberNotation::Scientific);
    // No step follows, so the one extra refresh has to happen inside the broadcast itself.
    EventManager::Instance().Broadcast(EventId::NOTATION_CHANGED);
    EXPECT_EQ(view->refreshCount(), refreshes + 1);
    EXPECT_NE(view->rows()[fever].values[3], letters);
    EXPECT_EQ(view->rows()[fever].values[3], IntegerUtil::ConvertToAbbreviation(BigInteger::Pow(10, 12)));
    // The notation is global, so it is put back for later tests. The checks since the switch are
    // EXPECTs, so a failure among them still reaches this line.
    Notation::SetCurrent(NumberNotation::Letters);
}

// A finger held on the field with the press attack repeats touch hits: the tap is the touch
// sword's, every repeat the boosts'.
TEST_F(StatisticsScreenTest, PressAttackRepeatsCountForTheBoostsAndTheTapForTheTouchSword) {
    // Far from the next level: a level-up window would take the finger off the field.
    DatabaseManager::Instance().userData().level(50);
    StartMain();
    // Enemies on the field that outlast the second, so no stage change pauses the battle.
    auto* enemies = world.scene().FindObjectOfType<EnemyController>();
    ASSERT_NE(enemies, nullptr);
    int alive = 0;
    // Waits up to 600 steps and stops after the first one that finds a damageable enemy.
    for (int i = 0; i < 600 && alive == 0; ++i) {
        world.Step();
        for (Enemy* e : enemies->enemies())
            if (e && e->IsDamagable()) ++alive;
    }
    ASSERT_GT(alive, 0);
    for (Enemy* e : enemies->enemies())
        if (e) e->SetHealth(BigInteger::Pow(10, 15), BigInteger::Pow(10, 15));
    // A first tap hands the touch sword its target.
    const Vec2 field{360.f, (scenes::FIELD_TOP + scenes::FIELD_BOTTOM) * 0.5f};
    Input::PointerDown(field);
    world.Step();
    Input::PointerUp(field);
    world.StepSeconds(0.3f);
    // Activated only after the first tap, and the totals are read after that, so the preparing tap
    // counts for neither side.
    DatabaseManager::Instance().shopData().ActivePressAttack();
    const StatisticsData& stats = DatabaseManager::Instance().statisticsData();
    const BigInteger touchBefore = stats.damage(StatSource::TOUCH);
    const BigInteger boostsBefore = stats.damage(StatSource::BOOSTS);
    Input::PointerDown(field);
    world.StepSeconds(1.f);
    Input::PointerUp(field);
    world.Step();
    const BigInteger touch = stats.damage(StatSource::TOUCH) - touchBefore;
    const BigInteger boosts = stats.damage(StatSource::BOOSTS) - boostsBefore;
    // One tap against some nine repeats of the same strength (a critical doubles one now and then).
    EXPECT_GT(touch, BigInteger(0));
    // With nine repeats the plain ratio is 9. A doubled tap lowers it to 4.5, still above 4; nine
    // doubled repeats against a plain tap raise it to 18, still below 22.
    EXPECT_GE(boosts, touch * BigInteger(4)) << touch.ToString() << " " << boosts.ToString();
    EXPECT_LE(boosts, touch * BigInteger(22)) << touch.ToString() << " " << boosts.ToString();
}

TEST_F(StatisticsScreenTest, AskedForAtStartTheScreenIsOpen) {
    scenes::SetScreenAtStart("statistics");
    StartMain();
    ASSERT_NE(View(), nullptr);
    EXPECT_TRUE(View()->isShown());
}

// Minutes are cut, not rounded: 3 h 12 min 59 s stays "3 h 12 min". Hours appear from 3600 seconds
// on, and a negative time reads as zero.
TEST(StatisticsTexts, TimePlayedReadsInHoursAndMinutes) {
    testing::ResetGameState();
    struct Case {
        double seconds;
        const char* en;
        const char* kr;
    };
    const Case cases[] = {
        {0, "0 min", "0분"},
        {59.9, "0 min", "0분"},
        {3599, "59 min", "59분"},
        {3600, "1 h 0 min", "1시간 0분"},
        {3 * 3600 + 12 * 60 + 59, "3 h 12 min", "3시간 12분"},
        {-5, "0 min", "0분"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StatisticsView::TimePlayedText(c.seconds), c.en) << c.seconds;
    // The language changes before the localization instance is reset, so the second pass over the
    // same cases gets Korean texts.
    Application::SetSystemLanguage(SystemLanguage::Korean);
    LocalizationManager::ResetInstance();
    for (const Case& c : cases)
        EXPECT_EQ(StatisticsView::TimePlayedText(c.seconds), c.kr) << c.seconds;
    testing::ResetGameState();
}

TEST(StatisticsReport, TheReportCarriesEverySourcesTotalsAsDecimalTextAndTheCounts) {
    testing::ResetGameState();
    auto& db = DatabaseManager::Instance();
    StatisticsData& stats = db.statisticsData();
    // The final 1 needs 31 digits, more than a double can hold, so the total survives only if it
    // is written as text.
    const BigInteger huge = BigInteger::Pow(10, 30) + BigInteger(1);
    stats.AddDamage(StatSource::TOUCH, huge);
    stats.AddGold(StatSource::BOXES, BigInteger(42));
    // A plain index names a sword slot, and this gold must come back under "slot2".
    stats.AddGold(2, BigInteger(5));
    RunStats::Current().kills = 7;
    RunStats::Current().bossesFailed = 2;
    db.userData().playTime(125.5);
    const nlohmann::json report = scenes::RunReport(scenes::RunTimeline{})["statistics"];
    ASSERT_TRUE(report.is_object());
    const nlohmann::json& sources = report["sources"];
    for (const char* key : {"slot0", "slot1", "slot2", "slot3", "slot4", "slot5", "axes", "touch", "boxes",
                            "fever", "boosts"}) {
        // This has to stop the test on a missing key, because reading an absent key from a const
        // json object is undefined.
        ASSERT_TRUE(sources.contains(key)) << key;
        EXPECT_TRUE(sources[key]["damage"].is_string()) << key;
    }
    // Six slots and five other sources; the exact size rules out any key not listed above.
    EXPECT_EQ(sources.size(), 11u);
    EXPECT_EQ(sources["touch"]["damage"], huge.ToString());
    EXPECT_EQ(sources["boxes"]["gold"], "42");
    EXPECT_EQ(sources["slot2"]["gold"], "5");
    // Kills are reported as text like the totals, while the boss counts are plain numbers.
    EXPECT_EQ(report["kills"], "7");
    EXPECT_EQ(report["bossesFailed"], 2);
    // Counts this test never touched must still be present, as zero.
    EXPECT_EQ(report["bossesCleared"], 0);
    EXPECT_EQ(report["bestStage"], 0);
    EXPECT_EQ(report["dungeonRuns"], 0);
    EXPECT_DOUBLE_EQ(report["timePlayed"].get<double>(), 125.5);
    testing::ResetGameState();
}

} // namespace
} // namespace edgefall
