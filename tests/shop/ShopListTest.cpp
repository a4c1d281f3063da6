// The shop's list of offers as the player uses it: each authored row's buy button runs its offer,
// timed offers wait out their time on the button, the packs pay in rubies.
#include "app/AnalyticsManager.h"
#include "core/RunStats.h"
#include "core/TimeUtil.h"
#include "engine/Application.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/ListView.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/ScrollView.h"
#include "engine/UIRect.h"
#include "progression/ProgressionFixture.h"
#include "scenes/Scenes.h"
#include "shop/ListViewIconShopItemComponent.h"
#include "shop/ShopController.h"
#include "shop/ShopView.h"
#include "stage/StageController.h"
#include "ui/BuyButton.h"
#include "ui/ListViewIconButtons.h"
#include "ui/ListViewIconButtonsItemDescription.h"
#include "ui/Localize.h"
#include "ui/TimeText.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace edgefall {
namespace {

using namespace std::chrono;

Text* AddText(GameObject& parent, const char* name) {
    return GameObject::Create(name, &parent.transform())->AddComponent<Text>();
}

// Builds the smallest row that the list can fill: icon, title, description and a buy button with
// its price, free and timer texts. ListView makes each row on screen from it.
const Prefab ROW{"ShopRow", [](GameObject& go) {
                     go.AddComponent<UIRect>();
                     auto* row = go.AddComponent<ListViewIconShopItemComponent>();
                     row->m_Icon = GameObject::Create("Icon", &go.transform())->AddComponent<Image>();
                     row->m_Title = AddText(go, "Title");
                     row->m_Description = AddText(go, "Description");
                     GameObject* buy = GameObject::Create("Buy", &go.transform());
                     buy->AddComponent<UIRect>();
                     buy->AddComponent<Image>();
                     // The Button is in place before the BuyButton is added. Nothing here assigns
                     // the BuyButton's own m_Button, which Tap relies on.
                     buy->AddComponent<Button>();
                     row->m_Button = buy->AddComponent<BuyButton>();
                     row->m_Button->m_PriceText = AddText(*buy, "Price");
                     row->m_Button->m_AdsFree = AddText(*buy, "Free");
                     Text* timer = AddText(*buy, "Timer");
                     row->m_Button->m_TimerText = timer->gameObject().AddComponent<TimeText>();
                     row->m_Button->m_TimerText->m_Text = timer;
                 }};

// Two clocks run side by side here. StepSeconds moves the frame time that drives countdowns, while
// m_NowMs is the wall clock that purchase stamps are compared with. A test that lets time pass
// normally has to move both by the same amount; moving only m_NowMs plays a player who changed the
// device clock.
class ShopListTest : public testing::ProgressionTest {
  protected:
    void SetUp() override {
        ProgressionTest::SetUp();
        TimeUtil::SetClock([this] { return system_clock::time_point(milliseconds(m_NowMs)); });
        auto spread = [this](std::string_view id, const void*, const EventParam& p) {
            // Only two events are listened to, so whatever is not gold is ruby.
            flights.push_back({id == EventId::ADD_GOLD_WITH_SPREAD ? "gold" : "ruby", *p.AsSpread()});
        };
        EventManager::Instance().Listen(EventId::ADD_GOLD_WITH_SPREAD, &flights, spread);
        EventManager::Instance().Listen(EventId::ADD_RUBY_WITH_SPREAD, &flights, spread);
    }

    // The shop with its authored rows in a list tall enough to show them all.
    void MakeShop() {
        GameObject* go = world.Create("Shop");
        go->SetActive(false); // references first, then Start
        shop = go->AddComponent<ShopController>();
        // Each pair holds the addresses of two shop fields, so the loop fills the area and timer
        // references of all three boosts in place.
        for (auto [area, timer] : {std::pair{&shop->m_GoldBoostTimerArea, &shop->m_GoldBoostTimer},
                                   std::pair{&shop->m_ExpBoostTimerArea, &shop->m_ExpBoostTimer},
                                   std::pair{&shop->m_PressAttackTimerArea, &shop->m_PressAttackTimer}}) {
            *area = world.Create("Area");
            (*area)->SetActive(false);
            Text* text = AddText(**area, "Time");
            *timer = text->gameObject().AddComponent<TimeText>();
            (*timer)->m_Text = text;
        }
        shop->m_View = world.Add<ShopView>("ShopView");
        GameObject* listGO = world.Create("List", &shop->m_View->transform());
        listGO->AddComponent<UIRect>()->SetSize({700.f, 1400.f});
        GameObject* content = world.Create("Content", &listGO->transform());
        content->AddComponent<UIRect>()->SetSize({700.f, 0.f});
        listGO->AddComponent<ScrollView>()->content = &content->transform();
        listGO->AddComponent<ListView>()->rowTemplate = &ROW;
        shop->m_View->m_ListView = listGO->AddComponent<ListViewIconButtons>();
        shop->m_Rows = ListViewIconButtonsItemDescription::LoadList("lists/shop");
        // The view, the list and the rows must all be assigned by now, because activating the
        // object lets the controller start and bind its offers to the rows.
        go->SetActive(true);
        StartScene();
    }

    // Looks the id up among the list's items and uses the same index for the row object. An id
    // that is missing or has no row object fails the test and gives null.
    ListViewIconShopItemComponent* Row(std::string_view id) {
        ListViewIconButtons* list = shop->m_View->m_ListView;
        for (size_t i = 0; i < list->items().size(); ++i)
            if (list->items()[i]->id() == id)
                if (GameObject* row = list->listView()->RowObjectAt(i))
                    return row->GetComponent<ListViewIconShopItemComponent>();
        ADD_FAILURE() << "no row on screen for " << id;
        return nullptr;
    }
    // A tap on the row's buy button, as the player makes it.
    void Tap(std::string_view id) {
        if (ListViewIconShopItemComponent* row = Row(id)) {
            Button* button = row->m_Button->m_Button;
            // A button that cannot be pressed swallows the tap without failing the test, so tests
            // can also tap a waiting row to show that nothing happens.
            if (button->IsInteractable()) button->onClick.Invoke();
        }
    }
    bool Pressable(std::string_view id) {
        ListViewIconShopItemComponent* row = Row(id);
        // A missing row also gives false, but Row has then already failed the test, so an expected
        // false cannot hide it.
        return row && row->m_Button->interactable();
    }
    // Only for a row that is on screen, since the result of Row is used directly.
    TimeText* RowTimer(std::string_view id) { return Row(id)->m_Button->m_TimerText; }

    // A new launch over the same stored times: the shop's objects go, the record is read again
    // from its row (boost flags off) and a new shop starts.
    void Restart() {
        for (GameObject* go : {&shop->gameObject(), &shop->m_View->gameObject(), shop->m_GoldBoostTimerArea,
                               shop->m_ExpBoostTimerArea, shop->m_PressAttackTimerArea})
            Destroy(go);
        // The step lets the destroyed objects go before their replacements are created.
        world.Step();
        // Assigned in place, so a ShopData reference that a test took earlier still sees the
        // record after the restart.
        DatabaseManager::Instance().shopData() = ShopData(E_Shop::GetEntity(0));
        MakeShop();
    }

    struct Flight {
        std::string kind;
        Spread spread;
    };
    std::vector<Flight> flights;
    // Milliseconds since the epoch, as returned by the clock installed in SetUp. It stands still
    // until a test changes it.
    int64_t m_NowMs = 1700000000000LL;
    ShopController* shop = nullptr;
};

TEST_F(ShopListTest, EveryAuthoredRowHasItsOfferAndAnUnknownIdIsLogged) {
    // Capturing starts before the shop is made, so warnings raised while its rows are bound are
    // included.
    Log::Capture capture;
    auto stray = std::make_shared<ListViewIconButtonsItemDescription>();
    stray->m_Id = "BUY_NOTHING";
    MakeShop();
    ASSERT_EQ(shop->rows().size(), 8u);
    // A row without an offer would keep an empty action, which converts to false.
    for (const auto& row : shop->rows())
        EXPECT_TRUE(row->action()) << row->id();
    EXPECT_FALSE(capture.Contains(Log::Level::Warning, "ShopController::BindRows"));

    // An id the shop does not sell is logged and keeps no action.
    GameObject* go = world.Create("Shop2");
    go->SetActive(false);
    auto* other = go->AddComponent<ShopController>();
    other->m_Rows = {stray};
    go->SetActive(true);
    world.Step();
    EXPECT_FALSE(stray->action());
    EXPECT_TRUE(capture.Contains(Log::Level::Warning, "no offer for the row id BUY_NOTHING"));
}

TEST_F(ShopListTest, ARowNeverShownStillCarriesItsPrice) {
    StartScene();
    GameObject* go = world.Create("ShopWithoutList");
    go->SetActive(false);
    auto* hidden = go->AddComponent<ShopController>();
    hidden->m_Rows = ListViewIconButtonsItemDescription::LoadList("lists/shop");
    go->SetActive(true);
    world.Step();
    // One ruby short of the authored price of 3,000. If the price were only filled in when a row
    // is shown, the action would run at a price of 0 and succeed.
    user().ruby(BigInteger(2999));
    for (const auto& row : hidden->rows())
        if (row->id() == "BUY_GOLD2") row->action()(row->priceType(), row->price());
    EXPECT_EQ(user().ruby(), BigInteger(2999));
    // This is the check that tells the two cases apart: a purchase at price 0 would leave the
    // 2,999 rubies untouched too, but it would send gold flying.
    EXPECT_TRUE(flights.empty());
}

TEST_F(ShopListTest, GoldBoostWaitsOnItsRowAndCountsDownOnTheMainScreen) {
    MakeShop();
    ASSERT_TRUE(Pressable("BUY_GOLD_BOOST"));
    Tap("BUY_GOLD_BOOST");
    ShopData& data = DatabaseManager::Instance().shopData();
    EXPECT_TRUE(data.isBuyGoldBoostActivated());
    EXPECT_EQ(RunStats::Current().purchases["BUY_GOLD_BOOST"], 1);
    EXPECT_FALSE(Pressable("BUY_GOLD_BOOST"));
    EXPECT_EQ(RowTimer("BUY_GOLD_BOOST")->totalTime(), 3000); // tenths of a second
    EXPECT_TRUE(shop->m_GoldBoostTimerArea->activeSelf());
    // A 05:00 countdown; its first tick comes at once.
    EXPECT_EQ(shop->m_GoldBoostTimer->m_Text->text, "04:59");
    Tap("BUY_GOLD_BOOST"); // waiting: nothing happens
    // Still 1, so the second tap never reached the offer.
    EXPECT_EQ(RunStats::Current().purchases["BUY_GOLD_BOOST"], 1);

    world.StepSeconds(150.f);
    m_NowMs += 150000;
    // 300 - 150 leaves 150 s, or 02:30, and the display runs one second ahead because of the
    // immediate first tick.
    EXPECT_EQ(shop->m_GoldBoostTimer->m_Text->text, "02:29");
    EXPECT_TRUE(data.isBuyGoldBoostActivated());
    // Together 300.2 s, just past the 300 s of the boost.
    world.StepSeconds(150.2f);
    m_NowMs += 150200;
    EXPECT_FALSE(shop->m_GoldBoostTimerArea->activeSelf());
    EXPECT_FALSE(data.isBuyGoldBoostActivated());
    EXPECT_TRUE(Pressable("BUY_GOLD_BOOST"));
}

TEST_F(ShopListTest, ReopenedAfterTheWaitTheRowIsReady) {
    MakeShop();
    shop->ShowView(true);
    Tap("BUY_EXP_BOOST");
    ASSERT_FALSE(Pressable("BUY_EXP_BOOST"));
    shop->ShowView(false); // the rows' countdowns do not run while the screen is closed
    // One second more than the 300 s wait. With the countdown stopped, the row can only become
    // ready by comparing its stamp with the clock when the screen opens.
    world.StepSeconds(301.f);
    m_NowMs += 301000;
    shop->ShowView(true);
    world.Step();
    EXPECT_TRUE(Pressable("BUY_EXP_BOOST"));

    Tap("BUY_EXP_BOOST");
    shop->ShowView(false);
    world.StepSeconds(100.f);
    m_NowMs += 100000;
    shop->ShowView(true);
    EXPECT_FALSE(Pressable("BUY_EXP_BOOST"));
    // 300 s less the 100 s spent closed leaves 200 s, or 2000 tenths. The tolerance of 1 allows
    // for rounding.
    EXPECT_NEAR(RowTimer("BUY_EXP_BOOST")->totalTime(), 2000, 1);

    // Taken while the screen is closed (the headless spender does this): the hidden rows start
    // no countdown that could not run, and the opened screen counts down.
    shop->ShowView(false);
    Log::Capture capture;
    // The action is called directly because a tap needs the row's button on an open screen.
    for (const auto& row : shop->rows())
        if (row->id() == "BUY_GOLD_BOOST") row->action()(row->priceType(), row->price());
    EXPECT_EQ(capture.Count(Log::Level::Warning), 0u);
    shop->ShowView(true);
    EXPECT_FALSE(Pressable("BUY_GOLD_BOOST"));
    // The countdown started when the screen opened, and the clock had not moved since the
    // purchase, so the full 300 s are still to run.
    world.StepSeconds(300.2f);
    m_NowMs += 300200;
    EXPECT_TRUE(Pressable("BUY_GOLD_BOOST"));
}

TEST_F(ShopListTest, RestartDuringBoostsLeavesTheirRowsWaitingTheRest) {
    ShopData& data = DatabaseManager::Instance().shopData();
    // Only the stamps are written, before any shop exists, which is the state a launch finds after
    // the game was closed in the middle of a boost.
    data.buyGoldBoostTime(TimeUtil::CurrentMilliseconds());
    data.buyPressAttackTime(TimeUtil::CurrentMilliseconds());
    m_NowMs += 100000;
    MakeShop();
    EXPECT_FALSE(Pressable("BUY_GOLD_BOOST"));
    // 3000 tenths less the 100 s that passed is 2000, and the main screen's timer below must agree
    // with the row.
    EXPECT_NEAR(RowTimer("BUY_GOLD_BOOST")->totalTime(), 2000, 1);
    EXPECT_NEAR(shop->m_GoldBoostTimer->totalTime(), 2000, 1);
    EXPECT_TRUE(Pressable("BUY_EXP_BOOST"));
    // Press attack is not resumed, yet its row waits out the rest of its 30 minutes.
    EXPECT_FALSE(data.isPressAttackActivated());
    EXPECT_FALSE(Pressable("BUY_PRESS_ATTACK"));
    // 30 minutes are 18000 tenths, less 1000 for the 100 s that passed.
    EXPECT_NEAR(RowTimer("BUY_PRESS_ATTACK")->totalTime(), 17000, 1);
}

TEST_F(ShopListTest, ATimedRowComesBackWhenItsCountdownEndsWithoutARebind) {
    // The ruby gift was taken 90 s before its 180 s were up.
    DatabaseManager::Instance().shopData().buyRubyGetTime(TimeUtil::CurrentMilliseconds() - 90000);
    MakeShop();
    ListViewIconShopItemComponent* row = Row("BUY_GEM_UP");
    // The row pointer and the refresh count are kept to prove later that the same row object came
    // back by itself, with no rebuild of the list in between.
    const int refreshes = shop->m_View->refreshCount();
    EXPECT_FALSE(Pressable("BUY_GEM_UP"));
    // 180 s less the 90 s already waited is 90 s, or 900 tenths.
    EXPECT_EQ(RowTimer("BUY_GEM_UP")->totalTime(), 900);
    world.StepSeconds(89.5f);
    EXPECT_FALSE(Pressable("BUY_GEM_UP"));
    // 89.5 + 0.7 = 90.2 s, so the two checks lie on either side of the end at 90 s.
    world.StepSeconds(0.7f);
    m_NowMs += 90200;
    EXPECT_EQ(Row("BUY_GEM_UP"), row);
    EXPECT_EQ(shop->m_View->refreshCount(), refreshes);
    EXPECT_TRUE(Pressable("BUY_GEM_UP"));
    // The free label is back along with the button, so the whole button has returned to its ready
    // look.
    EXPECT_TRUE(row->m_Button->m_AdsFree->enabled());

    Tap("BUY_GEM_UP");
    ASSERT_EQ(flights.size(), 1u);
    EXPECT_EQ(flights[0].kind, "ruby");
    EXPECT_EQ(flights[0].spread.amount, BigInteger(30));
    // The count is the number of icons that fly, not the reward: 30 rubies travel as 6 icons.
    EXPECT_EQ(flights[0].spread.count, 6);
    EXPECT_FALSE(Pressable("BUY_GEM_UP"));
    EXPECT_EQ(RowTimer("BUY_GEM_UP")->totalTime(), 1800);
}

// The clock moved between launches: an offer never waits more than its own duration, and a time
// stamp ahead of the clock counts as taken at that launch, once, not again at every launch.
TEST_F(ShopListTest, ClockMovedBetweenLaunchesNeverStretchesAWait) {
    // Full duration of each offer in tenths of a second, the unit of TimeText::totalTime. The
    // longest, 36000, is one hour and sets how far the clock moves at the end of each pass.
    const struct {
        const char* id;
        int64_t tenths;
    } offers[] = {{"BUY_PRESS_ATTACK", 18000},
                  {"BUY_GOLD_BOOST", 3000},
                  {"BUY_EXP_BOOST", 3000},
                  {"BUY_GEM_UP", 1800},
                  {"BUY_RESET_SKILL_DELAY", 36000}};
    constexpr int64_t DAY = 86400000;
    // Jumps back leave the stamps ahead of the clock, while the jump forward puts them far in the
    // past. The clock keeps its shift from one pass to the next.
    const struct {
        const char* name;
        int64_t ms;
    } jumps[] = {{"back 1 h", -3600000},
                 {"back 1 y", -365 * DAY},
                 {"forward 10 y", 3650 * DAY},
                 {"back 10 y", -3650 * DAY}};
    ShopData& data = DatabaseManager::Instance().shopData();
    MakeShop();
    for (const auto& jump : jumps) {
        SCOPED_TRACE(jump.name);
        // Each pass needs every offer ready at its start; the end of the previous pass sees to
        // that.
        for (const auto& offer : offers)
            Tap(offer.id);
        for (const auto& offer : offers)
            ASSERT_FALSE(Pressable(offer.id)) << offer.id;

        m_NowMs += jump.ms;
        Restart();
        const bool back = jump.ms < 0;
        for (const auto& offer : offers) {
            // After a jump forward every wait is long over, and after a jump back every row must
            // still wait.
            EXPECT_EQ(Pressable(offer.id), !back) << offer.id;
            if (back) {
                // With the clock one hour back, a plain difference would make the 300 s gold boost
                // wait 3,900 s, or 39000 tenths. The wait is held to the offer's own 3000.
                EXPECT_EQ(RowTimer(offer.id)->totalTime(), offer.tenths) << offer.id;
            }
        }
        // The boost itself follows the same rule as its row: it resumes for its full time after a
        // jump back and is over after a jump forward.
        EXPECT_EQ(data.isBuyGoldBoostActivated(), back);
        EXPECT_EQ(shop->m_GoldBoostTimerArea->activeSelf(), back);
        if (back) {
            EXPECT_EQ(shop->m_GoldBoostTimer->totalTime(), 3000);
            EXPECT_EQ(shop->m_ExpBoostTimer->m_Text->text, "04:59");
        }

        // The longest wait later, the next launch finds every offer ready and no boost running.
        m_NowMs += 3600001;
        // The clock moved 3,600,001 ms, one more than the one-hour offer needs. If the launch
        // before had left a stamp a year ahead, or this one stamped it afresh, the rows would wait
        // again here.
        Restart();
        for (const auto& offer : offers)
            EXPECT_TRUE(Pressable(offer.id)) << offer.id;
        EXPECT_FALSE(data.isBuyGoldBoostActivated());
        EXPECT_FALSE(data.isBuyExpBoostActivated());
        EXPECT_FALSE(shop->m_GoldBoostTimerArea->activeSelf());
    }
}

// Set back while the game runs: the open list waits the offer's own time once, then stays ready.
TEST_F(ShopListTest, ClockSetBackDuringPlayWaitsAtMostTheDurationOnce) {
    MakeShop();
    shop->ShowView(true);
    Tap("BUY_GOLD_BOOST");
    m_NowMs -= 365LL * 86400000;
    // Closing and opening the screen makes the rows compare their stamps with the moved clock.
    shop->ShowView(false);
    shop->ShowView(true);
    EXPECT_FALSE(Pressable("BUY_GOLD_BOOST"));
    // The full 300 s again, although the stamp now lies a year ahead of the clock.
    EXPECT_EQ(RowTimer("BUY_GOLD_BOOST")->totalTime(), 3000);
    world.StepSeconds(300.2f);
    m_NowMs += 300200;
    EXPECT_TRUE(Pressable("BUY_GOLD_BOOST"));
    // Opened once more, because a stamp still lying a year ahead would only show up when the rows
    // read it again.
    shop->ShowView(false);
    shop->ShowView(true);
    EXPECT_TRUE(Pressable("BUY_GOLD_BOOST"));
}

// Only the boosts and the ruby gift are reported, each under its own name, whether or not the
// offer can be taken.
TEST_F(ShopListTest, FreeOffersReportTheirAnalyticsEvents) {
    namespace fs = std::filesystem;
    // The process id keeps test processes that run at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("edgefall-shop-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    AnalyticsManager::Instance().SetFolder(dir.string());
    MakeShop();
    for (const char* id :
         {"BUY_PRESS_ATTACK", "BUY_GOLD_BOOST", "BUY_EXP_BOOST", "BUY_GEM_UP", "BUY_RESET_SKILL_DELAY"})
        Tap(id);
    shop->BuyGoldBoost(PriceType::ADVERTISEMENT, BigInteger(0)); // its row waits: still reported
    std::vector<std::string> names;
    std::ifstream in(AnalyticsManager::Instance().analyticsPath());
    for (std::string line; std::getline(in, line);) {
        // With exceptions turned off, a line that is not valid JSON gives a discarded value, which
        // fails is_object and is skipped.
        const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
        if (event.is_object() && event.value("kind", "") == "event") names.push_back(event.value("name", ""));
    }
    // The manager is a singleton that outlives the test, so it is pointed away from the folder
    // before the folder is removed.
    AnalyticsManager::Instance().SetFolder({});
    fs::remove_all(dir);
    // Five taps give three events, because press attack and the ticket refill report nothing. The
    // fourth event comes from the direct call on the waiting gold boost.
    EXPECT_EQ(names, (std::vector<std::string>{"ads_gold_boost", "ads_exp_boost", "ads_get_ruby",
                                               "ads_gold_boost"}));
}

TEST_F(ShopListTest, TicketRefillSetsFiveWhateverWasHeld) {
    MakeShop();
    DungeonData& dungeon = DatabaseManager::Instance().maxDamageDungeonData();
    // None, fewer than five and more than five: the refill sets the count rather than adding to
    // it, so a player holding 9 ends with 5.
    for (int held : {0, 2, 9}) {
        dungeon.ticketsCount(held);
        // A nonzero regeneration time is set first, so that the 0 expected below can only come
        // from the refill.
        dungeon.allTicketsRegenTime(TimeUtil::CurrentMilliseconds());
        DatabaseManager::Instance().shopData().buyResetSkillCooltimeTime(0); // ready again
        // The rows read their stamps again on a refresh. Without it the button would still be
        // waiting from the previous pass and Tap would do nothing.
        shop->m_View->Refresh();
        Tap("BUY_RESET_SKILL_DELAY");
        EXPECT_EQ(dungeon.ticketsCount(), 5) << held;
        EXPECT_EQ(dungeon.allTicketsRegenTime(), 0.0) << held;
        EXPECT_FALSE(Pressable("BUY_RESET_SKILL_DELAY"));
    }
}

TEST_F(ShopListTest, RebirthRowNamesTheStageItLeadsTo) {
    MakeShop();
    const std::string format = Localize("SHOP_BUY_REBIRTH_DESC");
    // Without the placeholder every stage would give the same text and the loop below would prove
    // nothing.
    ASSERT_NE(format.find("{0}"), std::string::npos);
    // The index counts from 0 and the shown stage from 1. Ten stages back from 25 is index 15,
    // shown as 16; from 7 it would be negative, so it stops at index 0, shown as 1.
    for (auto [major, shown] : {std::pair{0, "1"}, {7, "1"}, {10, "1"}, {11, "2"}, {25, "16"}}) {
        user().majorStageIdx(major);
        shop->m_View->Refresh();
        std::string expected = format;
        // Replaces the placeholder inside expected itself, which is why each pass starts from a
        // fresh copy of the format.
        FillFormat(expected, shown);
        EXPECT_EQ(Row("BUY_REBIRTH")->m_Description->text, expected) << major;
    }
    ListViewIconShopItemComponent* rebirth = Row("BUY_REBIRTH");
    EXPECT_EQ(rebirth->m_Button->m_PriceText->text, "50");
    EXPECT_TRUE(Pressable("BUY_REBIRTH"));
}

TEST_F(ShopListTest, GoldPackPaysInRubiesOrFailsWithTheToast) {
    MakeShop();
    EXPECT_EQ(Row("BUY_GOLD2")->m_Button->m_PriceText->text, "3,000");
    EXPECT_EQ(Row("BUY_GOLD1")->m_Button->m_PriceText->text, "100");

    // One ruby short of the price. The failed purchase must leave no trace but the toast: no
    // rubies taken, no gold sent, no sound and no entry in the statistics.
    user().ruby(BigInteger(2999));
    Tap("BUY_GOLD2");
    EXPECT_EQ(user().ruby(), BigInteger(2999));
    EXPECT_TRUE(flights.empty());
    EXPECT_EQ(toast->m_Text->text, Localize("TOAST_NOT_ENOUGH_RUBY"));
    EXPECT_EQ(Played("ui_click_upgrade"), 0);
    // Uses count because operator[] would insert the missing key.
    EXPECT_EQ(RunStats::Current().purchases.count("BUY_GOLD2"), 0u);

    // Exactly the price is enough and leaves 0.
    user().ruby(BigInteger(3000));
    Tap("BUY_GOLD2");
    EXPECT_EQ(user().ruby(), BigInteger(0));
    EXPECT_EQ(Played("ui_click_upgrade"), 1);
    ASSERT_EQ(flights.size(), 1u);
    EXPECT_EQ(flights[0].kind, "gold");
    EXPECT_EQ(flights[0].spread.amount, BigInteger(int64_t(990000000000000LL)));
    EXPECT_EQ(flights[0].spread.count, 50);
    EXPECT_EQ(RunStats::Current().purchases["BUY_GOLD2"], 1);
    // 3,000 and not 6,000, so the failed attempt was not counted as spending.
    EXPECT_EQ(RunStats::Current().rubiesSpent, BigInteger(3000));

    // The debug panel grants both packs at a ruby price of 0, with no rubies held.
    flights.clear();
    // Called on the controller, so neither the row's price nor its button takes part, and a price
    // of 0 is met by a balance of 0.
    shop->BuyGold1(PriceType::RUBY, BigInteger(0));
    shop->BuyGold2(PriceType::RUBY, BigInteger(0));
    EXPECT_EQ(user().ruby(), BigInteger(0));
    ASSERT_EQ(flights.size(), 2u);
    EXPECT_EQ(flights[0].spread.amount, BigInteger(int64_t(790000000LL)));
    EXPECT_EQ(flights[0].spread.count, 20);
    EXPECT_EQ(flights[1].spread.count, 50);
}

// The rebirth through the main screen's own shop: paid in the row's currency, the screen closes
// and the field goes ten major stages back.
TEST(ShopRebirthTest, TheRowsRebirthPaysClosesTheShopAndGoesTenStagesBack) {
    // This test does not use the fixture, so it resets the shared game state itself, before and
    // after.
    testing::ResetGameState();
    {
        testing::World world;
        Application::SetSystemLanguage(SystemLanguage::English);
        scenes::RegisterGameScenes();
        // Set before the scene loads, since the stage controller takes its starting stage from the
        // user data.
        DatabaseManager::Instance().userData().majorStageIdx(25);
        world.Load(scenes::MAIN_SCENE);
        world.Step();
        auto* shop = world.scene().FindObjectOfType<ShopController>(true);
        auto* stage = world.scene().FindObjectOfType<StageController>(true);
        ASSERT_NE(shop, nullptr);
        ASSERT_NE(stage, nullptr);
        ASSERT_EQ(stage->currMajorStageIdx(), 25);
        std::shared_ptr<ListViewIconButtonsItemDescription> rebirth;
        for (const auto& row : shop->rows())
            if (row->id() == "BUY_REBIRTH") rebirth = row;
        ASSERT_NE(rebirth, nullptr);
        // The hold helper below knows only rubies and gold, so a row paid by advertisement must
        // stop the test here.
        ASSERT_NE(rebirth->priceType(), PriceType::ADVERTISEMENT);
        UserData& user = DatabaseManager::Instance().userData();
        // Sets the balance in whichever currency the row is authored with, so the test still holds
        // if that changes.
        auto hold = [&](int64_t amount) {
            if (rebirth->priceType() == PriceType::RUBY)
                user.ruby(BigInteger(amount));
            else
                user.gold(BigInteger(amount));
        };
        // Opened first, so that the closed screen expected after the payment is a real change.
        shop->ShowView(true);

        // One short of the price: the payment fails, the shop stays open on the same stage.
        hold(49);
        rebirth->action()(rebirth->priceType(), rebirth->price());
        EXPECT_TRUE(shop->m_View->isShown());
        EXPECT_EQ(stage->currMajorStageIdx(), 25);
        EXPECT_EQ(RunStats::Current().purchases.count("BUY_REBIRTH"), 0u);

        hold(50);

        rebirth->action()(rebirth->priceType(), rebirth->price());
        // The balance held exactly the price of 50, so nothing is left after the payment.
        EXPECT_EQ(rebirth->priceType() == PriceType::RUBY ? user.ruby() : user.gold(), BigInteger(0));
        EXPECT_FALSE(shop->m_View->isShown());
        // 25 - 10 = 15, and the field starts again at the first minor stage of it.
        EXPECT_EQ(stage->currMajorStageIdx(), 15);
        EXPECT_EQ(stage->currMinorStageIdx(), 0);
        EXPECT_EQ(RunStats::Current().purchases["BUY_REBIRTH"], 1);
    }
    // The world is gone by now, as the inner block has ended, so no scene object is still using
    // the state that is reset.
    testing::ResetGameState();
}

} // namespace
} // namespace edgefall
