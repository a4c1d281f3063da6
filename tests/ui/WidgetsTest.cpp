// The small widgets: switches, the resized progress bar (and the level bar over it), notice
// dots and the spinning decoration.
#include "ui/LevelProgressBar.h"
#include "ui/MultipleToggleSwitch.h"
#include "ui/NotiDot.h"
#include "ui/PopupView.h"
#include "ui/ProgressBar.h"
#include "ui/Rotater.h"
#include "ui/ToggleSwitch.h"

#include "core/EventManager.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "engine/UIRect.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace edgefall {
namespace {

using testing::World;

// The listener is attached before the first Step and the final list holds just the four later
// calls, so showing the starting look raises no event.
TEST(ToggleSwitchTest, EveryChangeRaisesItsEventAndSwapsTheLook) {
    World world;
    auto* sw = world.Add<ToggleSwitch>("Switch");
    sw->m_Image = sw->gameObject().AddComponent<Image>();
    sw->m_OnSprite = "on";
    sw->m_OffSprite = "off";
    std::vector<bool> seen;
    sw->m_OnValueChanged.AddListener([&](bool v) { seen.push_back(v); });
    world.Step();
    EXPECT_EQ(sw->m_Image->sprite, "on"); // starts on, looked up at its start

    sw->SetIsOn(true); // already on: still announced
    sw->Toggle();
    EXPECT_EQ(sw->m_Image->sprite, "off");
    sw->Toggle();
    sw->SetIsOn(false);
    // In order: SetIsOn(true) gives true, the two toggles give false and true, and SetIsOn(false)
    // gives false.
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(sw->m_Image->sprite, "off");
}

TEST(MultipleToggleSwitchTest, StepsWrapAndValuesPastTheEndShowTheLast) {
    World world;
    auto* sw = world.Add<MultipleToggleSwitch>("Switch");
    sw->m_Icon = sw->gameObject().AddComponent<Image>();
    sw->m_Text = world.Create("Title", &sw->transform())->AddComponent<Text>();
    sw->m_Contents = {{"lang/en", "English"}, {"lang/kr", "Korean"}};
    std::vector<int> seen;
    sw->m_OnValueChanged.AddListener([&](int32_t v) { seen.push_back(v); });

    sw->InitValue(0);
    for (int i = 0; i < 3; ++i)
        sw->ToggleValue();
    // InitValue(0) announces itself too, giving the leading 0; the three toggles over two entries
    // then give 1, 0, 1.
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 0, 1}));
    EXPECT_EQ(sw->m_Icon->sprite, "lang/kr");
    EXPECT_EQ(sw->m_Text->text, "Korean");

    sw->SetValue(0);
    // Index 5 of two entries is stored as 1, not merely drawn as 1, which is why the next toggle
    // wraps to 0.
    sw->SetValue(5);
    EXPECT_EQ(sw->currVal(), 1);
    EXPECT_EQ(sw->m_Text->text, "Korean");
    sw->ToggleValue(); // from the clamped last entry back to the first
    EXPECT_EQ(sw->currVal(), 0);

    // Capturing starts only here, so the single warning counted below belongs to SetValue(-3) and
    // not to the calls above.
    Log::Capture log;
    sw->SetValue(-3);
    EXPECT_EQ(sw->currVal(), 0);
    EXPECT_EQ(log.Count(Log::Level::Warning), 1u);
}

// Builds a progress bar whose gauge image sits on a child with its own rect, so tests can read the
// drawn width from fill. It only points at objects made through the world and must not be used
// after that world is gone.
struct Bar {
    ProgressBar* bar;
    UIRect* fill;
    explicit Bar(World& world, int32_t max, int32_t value, float width = 300.f) {
        bar = world.Add<ProgressBar>("Bar");
        GameObject* fillObj = world.Create("Fill", &bar->transform());
        fill = fillObj->AddComponent<UIRect>();
        // This width has to be in place before the first Step, because the bar takes it as its
        // full width when it starts.
        fill->SetSize({width, 20.f});
        bar->m_Gauge = fillObj->AddComponent<Image>();
        // Max and value are written straight to the fields, so nothing is drawn until the bar
        // starts.
        bar->m_Max = max;
        bar->m_Value = value;
    }
};

TEST(ProgressBarTest, TheFillIsTheValuesShareOfTheStartingWidth) {
    World world;
    Bar b(world, 200, 50);
    world.Step();
    // 50 of 200 is a quarter, and a quarter of 300 is 75; the height stays as it was.
    EXPECT_FLOAT_EQ(b.fill->sizeDelta.x, 75.f);
    EXPECT_FLOAT_EQ(b.fill->sizeDelta.y, 20.f);

    b.bar->value(250); // over the top: kept at max, drawn full
    EXPECT_EQ(b.bar->value(), 200);
    EXPECT_FLOAT_EQ(b.fill->sizeDelta.x, 300.f);

    b.bar->max(400); // stored only; the fill follows at the next value
    EXPECT_FLOAT_EQ(b.fill->sizeDelta.x, 300.f);
    // Now measured against the new max: 100 / 400 * 300 = 75.
    b.bar->value(100);
    EXPECT_FLOAT_EQ(b.fill->sizeDelta.x, 75.f);
    b.bar->value(-100); // no lower limit is kept, the fill shows nothing
    EXPECT_LE(b.fill->sizeDelta.x, 0.f);
}

TEST(ProgressBarTest, ValuesSetBeforeItStartsAreDrawnAtItsStart) {
    World world;
    Bar b(world, 100, 0);
    b.bar->value(40);
    EXPECT_FLOAT_EQ(b.fill->sizeDelta.x, 300.f); // not started yet: its full width is still unknown
    world.Step();
    // The 40 set before the start was kept: 40 / 100 * 300 = 120.
    EXPECT_FLOAT_EQ(b.fill->sizeDelta.x, 120.f);

    Bar full(world, 0, 0); // nothing to fill: drawn full rather than as a division by zero
    world.Step();
    full.bar->value(0);
    EXPECT_FLOAT_EQ(full.fill->sizeDelta.x, 300.f);
}

TEST(LevelProgressBarTest, TheFillFollowsTheExperienceAndAGainOverTheLevelFillsItOnce) {
    World world;
    Bar b(world, 1, 0, 200.f);
    auto* level = b.bar->gameObject().AddComponent<LevelProgressBar>();
    level->m_ProgressBar = b.bar;
    level->m_LevelText = world.Create("Level", &level->transform())->AddComponent<Text>();
    // Gives the total needed to reach a level: 200 for level 3, 300 for level 4.
    level->m_TotalExpForLevel = [](int32_t l) { return (l - 1) * 100; }; // 100 a level
    // A total of 225 is 25 into the 100 between levels 3 and 4, so a quarter of the 200 width is
    // drawn. The max of 1 given to Bar plays no part in that.
    level->Initialize(3, 225);
    world.Step();
    EXPECT_FLOAT_EQ(b.fill->sizeDelta.x, 50.f);

    int reached = 0;
    // 225 + 500 would be enough for level 8 by the table, yet only level 4 is reported and the bar
    // stays full.
    level->Add(500, [&](int32_t l) { reached = l; });
    EXPECT_EQ(reached, 4); // one level per Add
    EXPECT_EQ(level->m_LevelText->text, "4");
    EXPECT_FLOAT_EQ(b.fill->sizeDelta.x, 200.f);

    level->Initialize(100, 99 * 100);
    EXPECT_FLOAT_EQ(b.fill->sizeDelta.x, 200.f); // the highest level shows a full bar
    reached = 0;
    // At level 100 a gain is dropped: the callback stays silent and the total remains 9900.
    level->Add(50, [&](int32_t l) { reached = l; });
    EXPECT_EQ(reached, 0);
    EXPECT_EQ(level->totalExp(), 9900);

    // A save's total near the 32-bit top: the gain fills the bar instead of wrapping below zero.
    level->m_TotalExpForLevel = [](int32_t l) { return l <= 3 ? (l - 1) * 100 : INT32_MAX; };
    // Level 4 now needs INT32_MAX, 10 more than this total. Adding 1000 would pass the 32-bit
    // limit, so the total must stop at INT32_MAX, which still reaches level 4.
    level->Initialize(3, INT32_MAX - 10);
    reached = 0;
    level->Add(1000, [&](int32_t l) { reached = l; });
    EXPECT_EQ(reached, 4);
    EXPECT_EQ(level->totalExp(), INT32_MAX);
    EXPECT_GE(b.fill->sizeDelta.x, 0.f);
}

TEST(PopupViewTest, PopsFromNothingPastFullSizeAndAHideMidPopLeavesItWhole) {
    World world;
    auto* popup = world.Add<PopupView>("Popup");
    popup->Show(false);
    popup->Show(true);
    EXPECT_TRUE(popup->isShown());
    // Read before any Step, so Show(true) itself has to set the zero scale.
    EXPECT_EQ(popup->transform().localScale().x, 0.f);
    float largest = 0.f;
    for (int i = 0; i < 12; ++i) { // 0.2 s
        world.Step();
        // The peak is sampled every frame, since the final scale of 1 says nothing about the
        // overshoot.
        largest = std::max(largest, popup->transform().localScale().x);
    }
    EXPECT_GT(largest, 1.02f); // the out-back overshoot
    EXPECT_NEAR(popup->transform().localScale().x, 1.f, 1e-3f);

    popup->Show(true);
    world.StepSeconds(0.05f);
    popup->Show(false); // hidden mid-pop: at once, and whole for its next showing
    EXPECT_FALSE(popup->isShown());
    EXPECT_EQ(popup->transform().localScale().x, 1.f);
    world.StepSeconds(0.3f);
    EXPECT_EQ(popup->transform().localScale().x, 1.f);
}

// Counts the calls a NotiDot makes to its overrides. Awake sets the event name before InitEvent,
// which takes no argument and so needs it already stored.
class CountingDot final : public NotiDot {
  public:
    int updates = 0;
    int inits = 0;
    void Awake() override {
        m_EventName = "UPDATE_TEST_NOTI";
        InitEvent();
    }
    void InitData() override { ++inits; }
    void UpdateNotiIcon() override {
        ++updates;
        // Odd updates light the dot and even ones put it out, so isOn() also tells which update
        // ran last.
        Enable(updates % 2 == 1);
    }
};

TEST(NotiDotTest, ItUpdatesAtStartAndOnItsOwnEventOnlyUntilDestroyed) {
    World world;
    // The manager is shared by the whole process, so listeners left by another test could upset
    // the count at the end; it is reset again on the way out.
    EventManager::Instance().ResetForTests();
    GameObject* go = world.Create("Dot");
    go->AddComponent<Image>()->SetEnabled(false);
    auto* dot = go->AddComponent<CountingDot>();
    // Must be assigned before the Step, where the first update switches the dot on.
    dot->m_Image = go->GetComponent<Image>();
    world.Step();
    EXPECT_EQ(dot->inits, 1);
    EXPECT_EQ(dot->updates, 1);
    EXPECT_TRUE(dot->isOn());

    EventManager::Instance().Broadcast("UPDATE_TEST_NOTI");
    EventManager::Instance().Broadcast("UPDATE_OTHER_NOTI");
    // One update from the start plus one from its own event; the other event's name adds none.
    EXPECT_EQ(dot->updates, 2);
    EXPECT_FALSE(dot->isOn());

    Destroy(go);
    // The destruction gets a Step to take effect. From here only the manager is asked, as dot may
    // no longer be valid.
    world.Step();
    EXPECT_EQ(EventManager::Instance().ListenerCount("UPDATE_TEST_NOTI"), 0u);
    EventManager::Instance().ResetForTests();
}

TEST(RotaterTest, TurnsHalfWayAroundInFiveSecondsAtAnEvenPaceThenStartsOver) {
    World world;
    auto* r = world.Add<Rotater>("Spinner");
    world.StepSeconds(2.5f);
    EXPECT_NEAR(r->transform().localRotationZ(), -90.f, 1.f);
    world.StepSeconds(2.5f + 1.25f);
    // Half a turn in 5 s is 36 degrees a second, so 2.5 s gives -90. At 6.25 s the second round is
    // 1.25 s old, which gives -45 rather than a continued -225.
    EXPECT_NEAR(r->transform().localRotationZ(), -45.f, 1.f);
}

} // namespace
} // namespace edgefall
