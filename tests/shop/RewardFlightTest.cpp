/*
 * Checks three ways a reward is shown: a number that counts up, icons that fly to a counter, and a
 * toast. The counting tests run the ShopUtil::PointCounterUp routine one world step at a time
 * through RunCount and compare the recorded texts. The flight tests share a fixture with a canvas,
 * an icon pool and a ShopUtilManager, and collect the counter events that carry the credited
 * amount. What each check sees depends on how much time has been stepped before it, so the step
 * lengths are chosen to fall just before or just after a moment of interest.
 */
#include "core/EventIds.h"
#include "core/EventManager.h"
#include "data/DatabaseManager.h"
#include "data/GameDatabase.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Text.h"
#include "scenes/ShopSetup.h"
#include "support/World.h"
#include "ui/ObjectPool.h"
#include "ui/PointIcon.h"
#include "ui/ShopUtil.h"
#include "ui/ShopUtilManager.h"
#include "ui/Toast.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace edgefall {
namespace {

using testing::WorldTest;

// Steps a counting routine on a host component and records the text after each step.
struct CountRecorder {
    std::vector<std::string> shown;
    // Stays -1 until the finish callback runs, and that is also what keeps the loop in RunCount
    // going.
    int finishedAtStep = -1;
};

void RunCount(testing::World& world, int64_t from, int64_t to, CountRecorder& rec, int maxSteps = 100) {
    auto* text = world.Add<Text>("Counter");
    text->text = "start";
    int step = 1;
    // The routine runs up to its first wait inside this call, so the text already shows the first
    // number here and this counts as step 1. The callback reads step by reference and so records
    // the step it runs in.
    text->StartCoroutine(
        ShopUtil::PointCounterUp(BigInteger(from), BigInteger(to), text, [&] { rec.finishedAtStep = step; }));
    rec.shown.push_back(text->text);
    for (step = 2; step <= maxSteps && rec.finishedAtStep < 0; ++step) {
        world.Step();
        // The finishing step adds no entry, so a count of 30 texts finishes at step 31.
        if (rec.finishedAtStep < 0) rec.shown.push_back(text->text);
    }
}

TEST_F(WorldTest, CountUpSmallAmountsStepByOne) {
    CountRecorder rec;
    RunCount(world, 0, 30, rec);
    ASSERT_EQ(rec.shown.size(), 30u);
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(rec.shown[size_t(i)], std::to_string(i + 1));
    EXPECT_EQ(rec.finishedAtStep, 31);
}

TEST_F(WorldTest, CountUpLargeAmountsTakeSixtySteps) {
    CountRecorder rec;
    RunCount(world, 1000, 7000, rec);
    ASSERT_EQ(rec.shown.size(), 60u);
    // The gap of 6,000 is split over 60 steps of 100. Entry 58 is the 59th step: 1,000 + 59 * 100
    // = 6,900.
    EXPECT_EQ(rec.shown.front(), "1,100");
    EXPECT_EQ(rec.shown[58], "6,900");
    EXPECT_EQ(rec.shown.back(), "7,000");
    EXPECT_EQ(rec.finishedAtStep, 61);
}

TEST_F(WorldTest, CountUpNotAboveItsStartFinishesAtOnceWithoutTouchingTheText) {
    CountRecorder rec;
    RunCount(world, 500, 500, rec);
    // The callback runs inside StartCoroutine, while step is still 1, so the loop is never
    // entered.
    EXPECT_EQ(rec.finishedAtStep, 1);
    EXPECT_EQ(rec.shown, std::vector<std::string>{"start"});
}

class FlightTest : public WorldTest {
  protected:
    void SetUp() override {
        EventManager::Instance().ResetForTests();
        // The amount is dereferenced unchecked, so both events must carry a BigInteger.
        auto cb = [this](std::string_view id, const void*, const EventParam& p) {
            credits.emplace_back(std::string(id), *p.AsBig());
        };
        // The address of credits is the listener key; TearDown removes both listeners with it.
        EventManager::Instance().Listen(EventId::COUNTER_UP_ADD_GOLD, &credits, cb);
        EventManager::Instance().Listen(EventId::COUNTER_UP_ADD_RUBY, &credits, cb);
        GameObject* canvas = world.Create("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->SetTag("RootUI");
        GameObject* poolGO = GameObject::Create("Pool", &canvas->transform());
        poolGO->SetActive(false); // the pool table must be in place before its Awake
        pool = poolGO->AddComponent<ObjectPool>();
        pool->m_ObjectPoolInfo = {{&GoldIconPrefab(), 4}, {&RubyIconPrefab(), 4}};
        poolGO->SetActive(true);
        gold = GameObject::Create("GoldEnd", &canvas->transform());
        gold->transform().SetLocalPosition({200.f, 50.f, 0.f});
        manager = world.Add<ShopUtilManager>("ShopUtil");
        manager->m_GoldIconTemplate = &GoldIconPrefab();
        manager->m_RubyIconTemplate = &RubyIconPrefab();
        manager->m_GoldEnd = &gold->transform();
        manager->m_RubyEnd = &gold->transform();
        world.Step();
    }
    // The event manager is a singleton that outlives the fixture, and the callback writes into a
    // fixture member.
    void TearDown() override { EventManager::Instance().UnlistenAll(&credits); }

    std::vector<std::pair<std::string, BigInteger>> credits;
    ObjectPool* pool = nullptr;
    GameObject* gold = nullptr;
    ShopUtilManager* manager = nullptr;
};

TEST_F(FlightTest, CreditComesAfterOneAndAHalfSecondsEvenWithoutIcons) {
    // An icon count of 0 shows that the credit runs on its own time and waits for no icon to land.
    EventManager::Instance().Broadcast(EventId::ADD_RUBY_WITH_SPREAD,
                                       EventParam::MakeSpread({}, BigInteger(30), 0));
    world.StepSeconds(1.4f);
    EXPECT_TRUE(credits.empty());
    world.StepSeconds(0.2f);
    ASSERT_EQ(credits.size(), 1u);
    EXPECT_EQ(credits[0].first, "COUNTER_UP_ADD_RUBY");
    EXPECT_EQ(credits[0].second, BigInteger(30));
}

TEST_F(FlightTest, IconsFlyToTheCounterVanishAndReturnToThePool) {
    manager->SpreadGold(6, {}, BigInteger(1500));
    std::vector<PointIcon*> icons = world.scene().FindObjectsOfType<PointIcon>();
    ASSERT_EQ(icons.size(), 6u);
    for (PointIcon* icon : icons)
        EXPECT_EQ(icon->m_Destination, gold->transform().position());
    world.StepSeconds(2.1f); // every icon has arrived (between 1.5 s and 2.0 s)
    for (PointIcon* icon : icons) {
        EXPECT_TRUE(icon->m_IsPlayed);
        EXPECT_LT(icon->m_CanvasGroup->alpha, 0.01f);
    }
    // One credit for the whole flight, not one for each of the six icons.
    EXPECT_EQ(credits.size(), 1u);
    world.StepSeconds(1.1f);
    EXPECT_EQ(pool->IdleCount(&GoldIconPrefab()), 6u); // four made ahead, two more on demand
    EXPECT_TRUE(world.scene().FindObjectsOfType<PointIcon>().empty());
    // Taken again, an icon starts unplayed.
    manager->SpreadGold(1, {}, BigInteger(1));
    std::vector<PointIcon*> again = world.scene().FindObjectsOfType<PointIcon>();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_FALSE(again[0]->m_IsPlayed);
}

TEST_F(WorldTest, SecondToastReplacesTheFirstAndHoldsItsOwnTime) {
    auto* toast = world.Add<Toast>("Toast");
    toast->m_Text = toast->gameObject().AddComponent<Text>();
    toast->m_CanvasGroup = toast->gameObject().AddComponent<CanvasGroup>();
    world.Step();
    EXPECT_EQ(toast->m_CanvasGroup->alpha, 0.f);
    Toast::Show("first");
    world.StepSeconds(0.5f);
    Toast::Show("second");
    EXPECT_EQ(toast->message(), "second");
    // Now 2.0 s after the first toast but only 1.5 s after the second. The check 0.15 s later
    // finds it gone, so a toast lasts at most 1.65 s, and one still on the first toast's time
    // would already have vanished here.
    world.StepSeconds(1.5f);
    EXPECT_TRUE(toast->isShowing());
    EXPECT_GT(toast->m_CanvasGroup->alpha, 0.f);
    world.StepSeconds(0.15f);
    EXPECT_FALSE(toast->isShowing());
    EXPECT_EQ(toast->m_CanvasGroup->alpha, 0.f);
}

} // namespace
} // namespace edgefall
