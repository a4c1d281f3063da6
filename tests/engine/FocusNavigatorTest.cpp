// Moving between buttons with keys: the nearest button each way, only what a pointer could press
// now, presses as a pointer's, the ring shown by keys and hidden by the pointer, lists scrolled to
// the focus, text fields keeping their keys.
#define EDGEFALL_ALLOCATION_COUNTER_READ_ONLY
#include "support/CountingNew.h"
#include "support/QuietRenderer.h"
#include "support/World.h"

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/FocusNavigator.h"
#include "engine/Image.h"
#include "engine/ListSource.h"
#include "engine/ListView.h"
#include "engine/Prefab.h"
#include "engine/RectMask.h"
#include "engine/ScrollView.h"
#include "engine/UIRect.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace edgefall {
namespace {

class CountingRenderer final : public testing::QuietRenderer {
  public:
    int draws = 0;
    void DrawImage(std::string_view, const gfx::RectF&, float, gfx::Vec2, gfx::Color,
                   const gfx::Fill&) override {
        ++draws;
    }
    void DrawRect(const gfx::RectF&, gfx::Color, float) override { ++draws; }
};

// A one-line field as the game's: a click takes the keyboard.
class Field final : public Component, public IPointerClickHandler, public ITextInputHandler {
  public:
    std::string typed;
    void OnPointerClick(const PointerEvent&) override {
        Input::SetTextFocus(this, transform().uiRect()->canvasBounds());
    }
    void OnTextInput(std::string_view utf8) override { typed += utf8; }
    void OnTextComposition(std::string_view, int) override {}
    void OnTextKey(Key) override {}
    void OnDestroy() override { Input::ClearTextFocus(this); }
};

class FocusNavigatorTest : public ::testing::Test {
  protected:
    CountingRenderer renderer;
    testing::World world{&renderer};
    GameObject* canvas = nullptr;
    FocusNavigator* nav = nullptr;
    std::map<std::string, Button*> buttons;
    std::vector<std::string> events;

    void SetUp() override {
        canvas = world.Create("RootUI");
        canvas->AddComponent<Canvas>();
        nav = world.Add<FocusNavigator>("Focus");
    }
    GameObject* Rect(const std::string& name, Transform* parent, Vec2 centre, Vec2 size) {
        GameObject* go = world.Create(name, parent ? parent : &canvas->transform());
        go->AddComponent<UIRect>()->sizeDelta = size;
        go->transform().SetLocalPosition({centre.x, centre.y, 0.f});
        return go;
    }
    Button* Make(const std::string& name, Vec2 centre, Vec2 size = {160.f, 80.f},
                 Transform* parent = nullptr) {
        GameObject* go = Rect(name, parent, centre, size);
        go->AddComponent<Image>();
        auto* b = go->AddComponent<Button>();
        b->onPress.AddListener([this, name] { events.push_back(name + " press"); });
        b->onRelease.AddListener([this, name] { events.push_back(name + " release"); });
        b->onClick.AddListener([this, name] { events.push_back(name + " click"); });
        buttons[name] = b;
        return b;
    }
    void Key(gfx::Key key) {
        Input::KeyDown(key);
        Input::KeyUp(key);
        world.Step();
    }
    std::string Focused() const {
        for (const auto& [name, b] : buttons)
            if (nav->focused() == b) return name;
        return nav->focused() ? nav->focused()->gameObject().name() : "";
    }
};

// A small board: three across the top, one wide below, two at the bottom, one greyed out and one
// hidden. Each move goes to the nearest button that way and never to a dead one.
TEST_F(FocusNavigatorTest, AMoveGoesToTheNearestPressableButtonThatWay) {
    Make("a", {160.f, 200.f});
    Make("b", {360.f, 200.f});
    Make("c", {560.f, 200.f});
    Make("wide", {360.f, 400.f}, {600.f, 80.f});
    Make("left", {200.f, 600.f});
    Make("right", {520.f, 600.f});
    Make("grey", {360.f, 800.f})->interactable = false;
    Make("hidden", {360.f, 1000.f})->gameObject().SetActive(false);
    world.Step();
    ASSERT_TRUE(nav->Focus(buttons["a"]));
    struct Case {
        FocusMove move;
        const char* to;
    };
    const Case walk[] = {
        {FocusMove::Right, "b"},    {FocusMove::Right, "c"},   {FocusMove::Right, "c"}, // no wrap
        {FocusMove::Down, "wide"},  {FocusMove::Down, "left"}, {FocusMove::Right, "right"},
        {FocusMove::Down, "right"}, // only the grey and the hidden below
        {FocusMove::Up, "wide"},    {FocusMove::Up, "b"},      {FocusMove::Left, "a"},
        {FocusMove::Up, "a"},
    };
    for (const Case& c : walk) {
        nav->Move(c.move);
        EXPECT_EQ(Focused(), c.to) << "moving " << int(c.move);
    }
    EXPECT_FALSE(nav->Focus(buttons["grey"]));
    EXPECT_FALSE(nav->Focus(buttons["hidden"]));
}

// The keys: the first shows the ring where the focus is, without moving it; then arrows move and
// Enter presses and clicks as a tap does. A pointer hides the ring; a key's own press of the field
// does not.
TEST_F(FocusNavigatorTest, KeysShowTheRingMoveAndPressAndAPointerHidesIt) {
    Make("top", {360.f, 620.f});
    Make("bottom", {360.f, 900.f});
    world.Step();
    EXPECT_FALSE(nav->ringShown());
    const int before = renderer.draws;
    world.Step();
    const int perFrameHidden = renderer.draws - before;

    Key(gfx::Key::Down);
    ASSERT_TRUE(nav->ringShown());
    EXPECT_EQ(Focused(), "top"); // nearest the middle; the key only showed it
    const RectF ring = nav->ringRect();
    const RectF top = buttons["top"]->transform().uiRect()->canvasBounds();
    EXPECT_LT(ring.x, top.x);
    EXPECT_GT(ring.right(), top.right());
    EXPECT_LT(ring.y, top.y);
    EXPECT_GT(ring.bottom(), top.bottom());
    const int shownBefore = renderer.draws;
    world.Step();
    EXPECT_GT(renderer.draws - shownBefore, perFrameHidden); // the ring is drawn

    Key(gfx::Key::PadDown);
    EXPECT_EQ(Focused(), "bottom");
    events.clear();
    Key(gfx::Key::Enter);
    EXPECT_EQ(events, (std::vector<std::string>{"bottom press", "bottom release", "bottom click"}));

    // A's press is held as long as the button is.
    events.clear();
    Input::KeyDown(gfx::Key::PadA);
    world.Step(10);
    EXPECT_TRUE(buttons["bottom"]->pressed());
    EXPECT_EQ(events, (std::vector<std::string>{"bottom press"}));
    Input::KeyUp(gfx::Key::PadA);
    world.Step();
    EXPECT_FALSE(buttons["bottom"]->pressed());
    EXPECT_EQ(events.back(), "bottom click");

    Input::PointerDown({10.f, 10.f}, Input::KEY_POINTER_ID);
    Input::PointerUp({10.f, 10.f}, Input::KEY_POINTER_ID);
    world.Step();
    EXPECT_TRUE(nav->ringShown());
    Input::PointerDown({10.f, 10.f});
    Input::PointerUp({10.f, 10.f});
    world.Step();
    EXPECT_FALSE(nav->ringShown());
    const int hiddenBefore = renderer.draws;
    world.Step();
    EXPECT_EQ(renderer.draws - hiddenBefore, perFrameHidden); // nothing of the ring is drawn
    EXPECT_EQ(Focused(), "bottom");                           // kept for the next key
}

// A window over the board keeps the focus inside it (a pointer could press nothing else), and when
// it closes the focus goes back where it was.
TEST_F(FocusNavigatorTest, AModalWindowHoldsTheFocusAndGivesItBackWhenClosed) {
    Make("under", {160.f, 300.f});
    Make("underRight", {560.f, 300.f});
    world.Step();
    ASSERT_TRUE(nav->Focus(buttons["underRight"]));
    GameObject* windowCanvas = world.Create("Windows");
    windowCanvas->AddComponent<Canvas>()->sortingOrder = 10;
    GameObject* backdrop = Rect("Backdrop", &windowCanvas->transform(), {360.f, 640.f}, {720.f, 1280.f});
    backdrop->AddComponent<Image>(); // takes every pointer
    Make("ok", {260.f, 700.f}, {160.f, 80.f}, &backdrop->transform());
    Make("cancel", {460.f, 700.f}, {160.f, 80.f}, &backdrop->transform());
    world.Step();
    EXPECT_EQ(Focused(), "ok"); // the nearest the middle of what is reachable
    for (FocusMove m : {FocusMove::Up, FocusMove::Up, FocusMove::Left}) {
        nav->Move(m);
        EXPECT_TRUE(Focused() == "ok" || Focused() == "cancel") << Focused();
    }
    EXPECT_FALSE(nav->Focus(buttons["under"]));
    windowCanvas->SetActive(false);
    world.Step();
    EXPECT_EQ(Focused(), "underRight");
}

// Held, a move waits REPEAT_DELAY, then repeats every REPEAT_INTERVAL until let go.
TEST_F(FocusNavigatorTest, AHeldMoveRepeats) {
    for (int i = 0; i < 12; ++i)
        Make("b" + std::to_string(i), {100.f + 50.f * float(i), 640.f}, {40.f, 40.f});
    world.Step();
    ASSERT_TRUE(nav->Focus(buttons["b0"]));
    Input::KeyDown(gfx::Key::Right);
    world.Step(); // one move at once
    EXPECT_EQ(Focused(), "b1");
    world.StepSeconds(FocusNavigator::REPEAT_DELAY - 0.05f);
    EXPECT_EQ(Focused(), "b1");
    world.StepSeconds(0.05f + FocusNavigator::REPEAT_INTERVAL * 3.f + 0.01f);
    EXPECT_EQ(Focused(), "b5"); // at the delay, then three intervals on
    Input::KeyUp(gfx::Key::Right);
    world.StepSeconds(1.f);
    EXPECT_EQ(Focused(), "b5");
}

// Down through a long list: each row reached is scrolled fully into view, rows made as it scrolls
// included, and a row out of view is still reachable through its list.
TEST_F(FocusNavigatorTest, MovingDownAListScrollsEachFocusedRowIntoView) {
    Prefab row{"Row", [](GameObject& go) {
                   go.AddComponent<UIRect>();
                   go.AddComponent<Image>();
                   go.AddComponent<Button>();
               }};
    GameObject* view = Rect("Viewport", nullptr, {360.f, 640.f}, {700.f, 600.f}); // y 340..940
    view->AddComponent<RectMask>();
    view->AddComponent<Image>();
    GameObject* content = world.Create("Content", &view->transform());
    auto* contentRect = content->AddComponent<UIRect>();
    contentRect->SetAnchors({0.f, 0.f}, {1.f, 0.f});
    contentRect->pivot = {0.5f, 0.f};
    contentRect->sizeDelta = {0.f, 0.f};
    auto* scroll = view->AddComponent<ScrollView>();
    scroll->content = &content->transform();
    auto* list = view->AddComponent<ListView>();
    list->rowTemplate = &row;
    std::map<GameObject*, size_t> boundTo;
    list->onBind = [&](GameObject& go, size_t index) { boundTo[&go] = index; };
    ObservableList<int> items;
    items.Assign(std::vector<int>(30, 0));
    list->SetSource(&items);
    world.Step();
    ASSERT_TRUE(nav->Focus(list->RowObjectAt(0)->GetComponent<Button>()));
    for (size_t i = 1; i <= 12; ++i) {
        Key(gfx::Key::Down);
        world.Step();
        Component* f = nav->focused();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(boundTo[&f->gameObject()], i);
        const RectF r = f->transform().uiRect()->canvasBounds();
        EXPECT_GE(r.y, 340.f - 0.5f) << "row " << i;
        EXPECT_LE(r.bottom(), 940.f + 0.5f) << "row " << i;
    }
    EXPECT_GT(scroll->scrollOffset(), 0.f);
    for (int i = 0; i < 12; ++i) {
        Key(gfx::Key::Up);
        world.Step(); // a move past the rows made waits a frame for the list
    }
    EXPECT_EQ(boundTo[&nav->focused()->gameObject()], 0u);
    EXPECT_EQ(nav->focused()->transform().uiRect()->canvasBounds().y, 340.f); // back at the top
}

// A text field is a stop of its own: reaching it gives it the keyboard, and while it has it, Enter
// and the sideways keys are its own; Down leaves it for the button below, which then takes Enter.
TEST_F(FocusNavigatorTest, TextFieldsKeepTheirKeysAndTheFocusLeavesThemByUpAndDown) {
    GameObject* go = Rect("Name", nullptr, {360.f, 400.f}, {400.f, 60.f});
    go->AddComponent<Image>();
    auto* field = go->AddComponent<Field>();
    Make("ok", {360.f, 600.f});
    Make("aside", {600.f, 400.f}, {80.f, 60.f});
    world.Step();
    ASSERT_TRUE(nav->Focus(buttons["ok"]));
    Key(gfx::Key::Up);
    EXPECT_EQ(nav->focused(), field);
    EXPECT_EQ(Input::textFocus(), field);
    events.clear();
    for (gfx::Key k : {gfx::Key::Right, gfx::Key::Enter, gfx::Key::Space}) {
        Key(k);
        EXPECT_EQ(nav->focused(), field);
    }
    Input::TextEntered("ab");
    world.Step();
    EXPECT_EQ(field->typed, "ab");
    EXPECT_EQ(nav->focused(), field); // typing never moves it
    EXPECT_TRUE(events.empty());
    Key(gfx::Key::Down);
    EXPECT_EQ(Focused(), "ok");
    EXPECT_EQ(Input::textFocus(), nullptr);
    Key(gfx::Key::Enter);
    EXPECT_EQ(events.back(), "ok click");
}

// With the ring shown and a button held by a key, frames allocate nothing.
TEST_F(FocusNavigatorTest, TheShownRingCostsNoAllocationPerFrame) {
    for (int i = 0; i < 20; ++i)
        Make("b" + std::to_string(i), {100.f + 120.f * float(i % 5), 200.f + 150.f * float(i / 5)});
    world.Step();
    Key(gfx::Key::Down);
    Key(gfx::Key::Right);
    Input::KeyDown(gfx::Key::Enter);
    world.StepSeconds(1.f);
    ASSERT_TRUE(nav->ringShown());
    g_Allocations = 0;
    g_Counting = true;
    world.StepSeconds(2.f);
    g_Counting = false;
    EXPECT_EQ(g_Allocations.load(), 0);
    Input::KeyUp(gfx::Key::Enter);
    world.Step();
}

} // namespace
} // namespace edgefall
