/*
 * Tests the gauge that charges by touches and switches fever mode on and off. Touch() broadcasts
 * the charging event, world steps let the gauge drain, and the fixture counts the start and end
 * events. A touch adds 0.015 of a full gauge; idle draining takes about 0.05 a second, while fever
 * empties a full gauge in about 15 s.
 */
#include "battle/FeverGauge.h"
#include "core/EventIds.h"
#include "core/EventManager.h"
#include "engine/FillBar.h"
#include "engine/Image.h"
#include "support/World.h"

namespace edgefall::testing {
namespace {

class FeverGaugeTest : public WorldTest {
  protected:
    void SetUp() override {
        EventManager::Instance().ResetForTests();
        auto cb = [this](std::string_view id, const void*, const EventParam&) {
            if (id == EventId::START_FEVER_MODE)
                ++starts;
            else if (id == EventId::END_FEVER_MODE)
                ++ends;
        };
        // Both listeners are registered under this, the key TearDown() uses to remove them before
        // the fixture goes.
        EventManager::Instance().Listen(EventId::START_FEVER_MODE, this, cb);
        EventManager::Instance().Listen(EventId::END_FEVER_MODE, this, cb);
        GameObject* go = world.Create("FeverGauge");
        bar = go->AddComponent<FillBar>();
        icon = world.Add<Image>("Icon");
        fever = go->AddComponent<FeverGauge>();
        // The references and sprites are wired by hand before Awake() runs.
        fever->m_ProgressBar = bar;
        fever->m_Icon = icon;
        fever->m_InactiveSprite = "off";
        fever->m_ActiveSprite = "on";
        fever->Awake();
    }
    void TearDown() override { EventManager::Instance().UnlistenAll(this); }
    void Touch(int n = 1) {
        for (int i = 0; i < n; ++i)
            EventManager::Instance().Broadcast(EventId::FEEL_FEVER_GAUGE);
    }

    FeverGauge* fever = nullptr;
    FillBar* bar = nullptr;
    Image* icon = nullptr;
    int starts = 0, ends = 0;
};

TEST_F(FeverGaugeTest, ReachingFullStartsFeverAtOnceAndTouchesThenDoNothing) {
    fever->SetValue(0.99f);
    Touch();
    EXPECT_EQ(starts, 1) << "0.99 + 0.015 reaches full";
    EXPECT_TRUE(fever->isFeverMode());
    EXPECT_EQ(icon->sprite, "on");
    EXPECT_TRUE(fever->isPulsing());
    EXPECT_EQ(bar->value(), 1000);
    world.Step(30);
    // Fever is already draining here, so the value is sampled first; ten ignored touches must
    // leave it exactly the same without a step in between.
    const float v = fever->value();
    Touch(10);
    EXPECT_EQ(fever->value(), v);
    EXPECT_EQ(starts, 1);
}

TEST_F(FeverGaugeTest, FeverDrainsInAboutFifteenSecondsThenEndsOnce) {
    fever->SetValue(0.995f);
    Touch();
    // Still in fever at 14.5 s and over by 15.5 s, which brackets the drain time.
    world.StepSeconds(14.5f);
    EXPECT_EQ(ends, 0);
    world.StepSeconds(1.f);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(fever->isFeverMode());
    EXPECT_FALSE(fever->isPulsing());
    EXPECT_EQ(icon->sprite, "off");
    world.StepSeconds(5.f);
    EXPECT_EQ(ends, 1);
    Touch();
    EXPECT_NEAR(fever->value(), 0.015f, 1e-6f) << "charging again once fever is over";
}

TEST_F(FeverGaugeTest, IdleGaugeDrainsQuietlyAndOutsideStartsDoNotTakeItOver) {
    fever->SetValue(0.5f);
    // At 0.05 a second, 0.5 lasts 10 s, so the gauge is just above zero at 9.9 s and empty at 10.1
    // s.
    world.StepSeconds(9.9f);
    EXPECT_GT(fever->value(), 0.f);
    world.StepSeconds(0.2f);
    EXPECT_EQ(fever->value(), 0.f);
    EXPECT_EQ(starts + ends, 0);

    // The debug panel's start runs the fever effects; the gauge keeps charging as usual.
    EventManager::Instance().Broadcast(EventId::START_FEVER_MODE);
    Touch(3);
    EXPECT_FALSE(fever->isFeverMode());
    EXPECT_NEAR(fever->value(), 0.045f, 1e-6f);
    // Long enough for the 0.045 to drain away. Since the gauge never entered fever itself, running
    // empty sends no end event.
    world.StepSeconds(5.f);
    EXPECT_EQ(ends, 0);
}

TEST_F(FeverGaugeTest, SixtySevenTouchesAtLeastAndMoreWhileItDrains) {
    // 66 * 0.015 = 0.99 falls short and the 67th touch makes 1.005. No frame runs in between, so
    // nothing drains.
    Touch(66);
    EXPECT_EQ(starts, 0);
    Touch();
    EXPECT_EQ(starts, 1);

    world.StepSeconds(16.f);
    ASSERT_EQ(ends, 1);
    // At ten touch actions a second the drain takes a third of the charge back.
    int touches = 0;
    // starts is already 1 from the first fever, so the loop ends at the second start. The cap of
    // 500 keeps it finite if the gauge stops filling.
    while (starts == 1 && touches < 500) {
        Touch();
        ++touches;
        // Six frames are 0.1 s and drain 0.005, so each touch nets 0.01. The 100th touch reaches
        // 100 * 0.015 - 99 * 0.005 = 1.005.
        world.Step(6);
    }
    EXPECT_GE(touches, 95);
    EXPECT_LE(touches, 105);
}

} // namespace
} // namespace edgefall::testing
