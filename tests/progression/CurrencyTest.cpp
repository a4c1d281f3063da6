/*
 * Pins down how gold and ruby are spent and credited, and what the player sees and hears of it.
 * Each test sets the holdings first and lets the scene start, then pays through the currency
 * controller or broadcasts an event. The results are read back from the user record, the labels,
 * the toast, the sounds played and the list of recorded events. That list keeps growing in the
 * order of arrival, so tests clear it between steps. StartScene leaves it empty, which is why the
 * notices of start-up appear in the first test alone.
 */
#include "ProgressionFixture.h"

namespace edgefall {
namespace {

using testing::ProgressionTest;

// Uses a bare world.Step() in place of StartScene, so the notices sent at start-up are still in
// the list.
TEST_F(ProgressionTest, StartUpShowsTheRecordAndSendsTheNoticesOnce) {
    user().gold(BigInteger(1234));
    user().ruby(BigInteger(7));
    world.Step();
    EXPECT_EQ(area->m_GoldText->text, "1,234");
    EXPECT_EQ(area->m_RubyText->text, "7");
    EXPECT_EQ(events, (std::vector<std::string>{"UPDATE_FORGE_NOTI", "UPDATE_ARMORY_NOTI"}));
}

// The boundary is inclusive: 500 out of 500 goes through and leaves 0, after which a price of 1 is
// too much.
TEST_F(ProgressionTest, GoldPaymentOfExactlyTheHoldingSucceedsAndOneMoreFails) {
    user().gold(BigInteger(500));
    StartScene();
    std::vector<std::string> order;
    currency->BuyItem(PriceType::GOLD, BigInteger(500), [&] { order.push_back("success"); });
    EXPECT_EQ(user().gold(), BigInteger(0));
    EXPECT_EQ(order, std::vector<std::string>{"success"});
    EXPECT_EQ(events, (std::vector<std::string>{"UPDATE_FORGE_NOTI", "UPDATE_ARMORY_NOTI"}));
    EXPECT_EQ(Played("ui_click_upgrade"), 0); // gold payments play nothing of their own

    events.clear();
    currency->BuyItem(
        PriceType::GOLD, BigInteger(1), [&] { order.push_back("success"); },
        [&] {
            order.push_back("failed");
            EXPECT_FALSE(toast->isShowing()); // the failure callback runs before the toast
        });
    EXPECT_EQ(user().gold(), BigInteger(0));
    EXPECT_EQ(order.back(), "failed");
    // A refused payment leaves the gold alone, so there is nothing to notify the tabs about.
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(toast->isShowing());
    EXPECT_EQ(toast->message(), *LocalizationManager::Instance().LocalizedText("TOAST_NOT_ENOUGH_GOLD"));
}

TEST_F(ProgressionTest, RubyPaymentPlaysTheUpgradeSoundAfterTheSuccessCallback) {
    user().ruby(BigInteger(3000));
    StartScene();
    // Starts at -1 so that a callback that never ran can't be mistaken for one that heard no
    // sound.
    int playedDuringCallback = -1;
    currency->BuyItem(PriceType::RUBY, BigInteger(3000),
                      [&] { playedDuringCallback = Played("ui_click_upgrade"); });
    EXPECT_EQ(playedDuringCallback, 0);
    EXPECT_EQ(Played("ui_click_upgrade"), 1);
    EXPECT_EQ(user().ruby(), BigInteger(0));
    EXPECT_TRUE(events.empty()); // ruby changes send no notices

    bool failed = false;
    currency->BuyRubyItem(
        BigInteger(1), [] {}, [&] { failed = true; });
    EXPECT_TRUE(failed);
    EXPECT_EQ(toast->message(), *LocalizationManager::Instance().LocalizedText("TOAST_NOT_ENOUGH_RUBY"));
    EXPECT_EQ(Played("ui_click_upgrade"), 1);
}

TEST_F(ProgressionTest, AdvertisementAlwaysSucceedsAndUnknownTypesDoNothing) {
    user().gold(BigInteger(10));
    user().ruby(BigInteger(10));
    StartScene();
    // Success adds 1 and failure 100, so a single number tells which callbacks ran: 1 is one
    // success, 101 would be both.
    int calls = 0;
    currency->BuyItem(
        PriceType::ADVERTISEMENT, BigInteger(1000000), [&] { ++calls; }, [&] { calls += 100; });
    EXPECT_EQ(calls, 1);
    // Neither callback runs for this type, so calls stays at 1.
    currency->BuyItem(
        PriceType(2), BigInteger(1), [&] { ++calls; }, [&] { calls += 100; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(user().gold(), BigInteger(10));
    EXPECT_EQ(user().ruby(), BigInteger(10));
}

TEST_F(ProgressionTest, GoldEventsNotifyForgeThenArmoryExceptCountingUpCredits) {
    user().gold(BigInteger(100));
    StartScene();
    Broadcast(EventId::COUNTER_UP_ADD_GOLD, BigInteger(50));
    // The record takes the whole credit at once, 100 + 50; just the notices are left out.
    EXPECT_EQ(user().gold(), BigInteger(150));
    EXPECT_EQ(events, std::vector<std::string>{"COUNTER_UP_ADD_GOLD"}); // only our own recording
    events.clear();
    Broadcast(EventId::ADD_GOLD, BigInteger(5));
    EXPECT_EQ(events, (std::vector<std::string>{"UPDATE_FORGE_NOTI", "UPDATE_ARMORY_NOTI"}));
    events.clear();
    Broadcast(EventId::SET_GOLD, BigInteger(9));
    // SET replaces the 155 reached by the two credits instead of adding to it.
    EXPECT_EQ(user().gold(), BigInteger(9));
    EXPECT_EQ(events.size(), 2u);
    events.clear();
    Broadcast(EventId::ADD_RUBY, BigInteger(4));
    Broadcast(EventId::SET_RUBY, BigInteger(2));
    EXPECT_EQ(user().ruby(), BigInteger(2));
    EXPECT_TRUE(events.empty());
}

TEST_F(ProgressionTest, CountUpKeepsCountingWhileHitsAddGoldThenShowsTheRecord) {
    user().gold(BigInteger(0));
    StartScene();
    // The count moves by a sixtieth of the credit per step: 6000 / 60 = 100. The first increment
    // shows at once, and 30 more steps make 3,100.
    Broadcast(EventId::COUNTER_UP_ADD_GOLD, BigInteger(6000));
    Broadcast(EventId::ADD_GOLD, BigInteger(7)); // a hit while counting: the text stays the count's
    EXPECT_EQ(area->m_GoldText->text, "100");
    world.Step(30);
    EXPECT_EQ(area->m_GoldText->text, "3,100");
    // A second flight restarts from the total before its credit, which holds the first and the hit.
    Broadcast(EventId::COUNTER_UP_ADD_GOLD, BigInteger(600));
    // The record held 6000 + 7 = 6007 before this credit, and the first increment is 600 / 60 =
    // 10.
    EXPECT_EQ(area->m_GoldText->text, "6,017");
    // Feedback plays during a count-up without touching the text.
    Broadcast(EventId::ADD_GOLD_WITH_FEEDBACK, BigInteger(1));
    EXPECT_EQ(area->m_GoldUpFeedback->playCount(), 1);
    EXPECT_EQ(area->m_GoldText->text, "6,017");
    // More than the 60 increments needed. The count alone would end at 6007 + 600 = 6607; the text
    // finishes on the record, which also holds the 1 added meanwhile.
    world.Step(70);
    EXPECT_FALSE(area->isCounterUpGold());
    EXPECT_EQ(area->m_GoldText->text, "6,608");
    EXPECT_EQ(user().gold(), BigInteger(6608));
}

} // namespace
} // namespace edgefall
