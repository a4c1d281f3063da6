/*
 * Tests how drop requests become gold boxes, ruby boxes and fever items, and how those are
 * collected. A request comes either as a broadcast through Drop() or as a direct DropSingleItem()
 * call; the item is thrown, lands, and is then collected by Touch() or by itself 2 s after the
 * throw. Collection shows up in log as gold, ruby or fever events. Time steps are picked to stop
 * on either side of the landing, the automatic collection and the delayed ruby credit.
 */
#include "EnemyTestSupport.h"

#include "battle/GoldBox.h"
#include "battle/ItemDropper.h"
#include "battle/RubyBox.h"
#include "engine/Collider2D.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "ui/ItemText.h"

namespace edgefall::testing {
namespace {

class ItemDropperTest : public EnemyWorldTest {
  protected:
    // Searches the whole scene, so asking for TouchableItem finds gold and ruby boxes alike.
    template <class T> std::vector<T*> Items() { return world.scene().FindObjectsOfType<T>(); }
    void Drop(std::string_view id, BigInteger gold, BigInteger ruby) {
        EventManager::Instance().Broadcast(id, EventParam::Pair(std::move(gold), std::move(ruby)));
    }
    // Lets thrown items reach their first frame, then waits past the longest throw (0.45 s).
    void Land() { world.StepSeconds(0.5f); }
};

TEST_F(ItemDropperTest, MultipleDropSharesTheGoldAndMayTurnBoxesIntoRubies) {
    int rubyBoxes = 0, goldBoxes = 0;
    // Both the number of boxes and their turning into rubies are random, so the test gathers
    // totals over many rounds.
    for (int round = 0; round < 60; ++round) {
        Drop(EventId::DROP_ITEM_MULTIPLE, 1000, 3);
        world.Step();
        const auto gold = Items<GoldBox>();
        const auto ruby = Items<RubyBox>();
        const int n = int(gold.size() + ruby.size());
        ASSERT_GE(n, 2);
        ASSERT_LE(n, 4);
        // The gold is divided by the number of all boxes, ruby ones included, and truncated. With
        // three boxes, one of them ruby, the two gold boxes hold 333 each and the third share is
        // not paid out.
        for (GoldBox* g : gold)
            EXPECT_EQ(g->reward(), BigInteger(1000 / n));
        for (RubyBox* r : ruby)
            EXPECT_EQ(r->reward(), 3) << "every ruby box carries all the ruby";
        goldBoxes += int(gold.size());
        rubyBoxes += int(ruby.size());
        EventManager::Instance().Broadcast(EventId::REMOVE_ALL_ITEMS);
        world.Step();
        ASSERT_TRUE(Items<TouchableItem>().empty()) << "removed on request";
    }
    EXPECT_GT(rubyBoxes, 0);
    // Ruby boxes must stay below a fifth of all boxes over the 60 rounds.
    EXPECT_GT(goldBoxes, rubyBoxes * 4);
}

TEST_F(ItemDropperTest, BoxLandsOnTheFieldAndIsCollectedOnceByTouchOrAfterTwoSeconds) {
    TouchableItem* item = refs.itemDropper->DropSingleItem(333, 0);
    ASSERT_NE(dynamic_cast<GoldBox*>(item), nullptr);
    // The box is destroyed during the test, so the later check goes through a handle and not
    // through item.
    Handle<TouchableItem> h = item;
    world.Step();
    item->Touch();
    EXPECT_EQ(log.Count(EventId::ADD_GOLD_WITH_FEEDBACK), 0) << "not collectable in the air";
    Land();
    EXPECT_TRUE(item->isTouchable());
    const Vec3 landed = item->transform().position();
    const Vec3 dropRef = refs.itemDropper->m_DropPosition->position();
    // Landing spots vary within 3.3 to either side and from 0.1 below to 0.01 above the drop
    // position; 1e-4 absorbs float error.
    EXPECT_LE(std::fabs(landed.x), 3.3f + 1e-4f);
    EXPECT_GE(landed.y, dropRef.y - 0.1f - 1e-4f);
    EXPECT_LE(landed.y, dropRef.y + 0.01f + 1e-4f);

    // The touch ray of the battle area finds the box through its collider.
    Collider2D* hit = Physics::Raycast(camera->WorldToCanvas(landed));
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->GetComponent<TouchableItem>(), item);

    world.StepSeconds(0.5f); // 1 s after the throw
    hit->GetComponent<TouchableItem>()->Touch();
    ASSERT_EQ(log.Count(EventId::ADD_GOLD_WITH_FEEDBACK), 1);
    EXPECT_EQ(*log.Last(EventId::ADD_GOLD_WITH_FEEDBACK)->param.AsBig(), 333);
    EXPECT_EQ(Played("coin_collect"), 1);
    auto texts = canvas->gameObject().GetComponentsInChildren<ItemText>();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->m_Text->text, "+333");
    // This passes both the removal and the 2 s mark, where a box still waiting would have
    // collected itself and added a second gold event.
    world.StepSeconds(1.2f);
    EXPECT_FALSE(h.alive()) << "gone 0.5 s after collection";
    EXPECT_EQ(log.Count(EventId::ADD_GOLD_WITH_FEEDBACK), 1) << "the automatic collection finds nothing";

    // Untouched, the box collects itself 2 s after the throw.
    refs.itemDropper->DropSingleItem(10, 0);
    // The automatic collection falls between 1.95 s and 2.05 s after the throw.
    world.StepSeconds(1.95f);
    EXPECT_EQ(log.Count(EventId::ADD_GOLD_WITH_FEEDBACK), 1);
    world.StepSeconds(0.1f);
    EXPECT_EQ(log.Count(EventId::ADD_GOLD_WITH_FEEDBACK), 2);
}

TEST_F(ItemDropperTest, GoldBoostTriplesABox) {
    // The boost is on before the drop, and the box already holds 333 * 3 = 999 when it is created.
    // Collecting it pays the same 999, not tripled a second time.
    DatabaseManager::Instance().shopData().ActiveGoldBoost();
    GoldBox* box = dynamic_cast<GoldBox*>(refs.itemDropper->DropSingleItem(333, 0));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->reward(), 999);
    world.StepSeconds(2.1f);
    EXPECT_EQ(*log.Last(EventId::ADD_GOLD_WITH_FEEDBACK)->param.AsBig(), 999);
}

TEST_F(ItemDropperTest, RubyBoxFliesAtMostFiveIconsAndCreditsAllItsRubyLater) {
    // Builds the box directly from its prefab, bypassing the dropper and its random choice of box.
    GameObject* go = Instantiate(*refs.rubyBox, refs.itemDropper->m_SpwanPosition);
    auto* box = go->GetComponent<RubyBox>();
    // More rubies than the five icons that fly, so the test can tell the icon count from the
    // credited amount.
    box->AssignReward(12);
    box->Drop({0.f, 0.f, 0.f}, {1.f, -2.f, 0.f}, nullptr);
    // A box ignores touches until it has landed.
    Land();
    box->Touch();
    int icons = 0;
    for (Transform* t : canvas->children())
        icons += t->gameObject().name() == "RubyIcon" ? 1 : 0;
    EXPECT_EQ(icons, 5);
    // The credit arrives about 1.5 s after the touch, as one event carrying all 12 rubies.
    world.StepSeconds(1.45f);
    EXPECT_EQ(log.Count(EventId::COUNTER_UP_ADD_RUBY), 0);
    world.StepSeconds(0.1f);
    ASSERT_EQ(log.Count(EventId::COUNTER_UP_ADD_RUBY), 1);
    EXPECT_EQ(*log.Last(EventId::COUNTER_UP_ADD_RUBY)->param.AsBig(), 12);
}

TEST_F(ItemDropperTest, EmptyRequestsDropNothingButAnEmptyBoxIsReported) {
    // A broadcast with neither gold nor ruby is dropped silently, while the direct call below
    // still makes a gold box and logs an error.
    Drop(EventId::DROP_ITEM_SINGLE, 0, 0);
    world.Step();
    EXPECT_TRUE(Items<TouchableItem>().empty());

    Log::Capture capture;
    TouchableItem* item = refs.itemDropper->DropSingleItem(0, 0);
    EXPECT_NE(dynamic_cast<GoldBox*>(item), nullptr);
    EXPECT_TRUE(capture.Contains(Log::Level::Error, ItemDropper::BOTH_ZERO_MESSAGE));
    // The empty box collects itself like any other and sends a gold event of 0.
    world.StepSeconds(2.1f);
    EXPECT_EQ(*log.Last(EventId::ADD_GOLD_WITH_FEEDBACK)->param.AsBig(), 0);
}

TEST_F(ItemDropperTest, FeverFlagsFollowTheirEvents) {
    auto& d = *refs.itemDropper;
    EXPECT_TRUE(d.canDropFeverItem());
    EventManager::Instance().Broadcast(EventId::DISABLE_DROP_FEVER_ITEM);
    EventManager::Instance().Broadcast(EventId::START_FEVER_MODE);
    EXPECT_FALSE(d.canDropFeverItem());
    EXPECT_TRUE(d.nowFeverMode());
    // A reward drop yields one box of each kind and sets the flag, which the next single drop
    // clears again.
    Drop(EventId::DROP_ITEM_REWARD, 50, 2);
    EXPECT_TRUE(d.alreadyDropFeverItem());
    world.Step();
    EXPECT_EQ(Items<GoldBox>().size(), 1u);
    EXPECT_EQ(Items<RubyBox>().size(), 1u);
    Drop(EventId::DROP_ITEM_SINGLE, 1, 0);
    EXPECT_FALSE(d.alreadyDropFeverItem());
    EventManager::Instance().Broadcast(EventId::DROP_ITEM_FEVER);
    world.StepSeconds(2.1f);
    // The first of the two start events is the broadcast made by the test itself above; the second
    // comes from the fever item collecting itself after 2 s.
    EXPECT_EQ(log.Count(EventId::START_FEVER_MODE), 2) << "a collected fever item starts fever mode";
}

} // namespace
} // namespace edgefall::testing
