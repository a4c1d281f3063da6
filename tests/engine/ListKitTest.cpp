// The list kit: a scroll view taking presses over from buttons, flinging and bouncing, the
// wheel, recycled rows bound to the right items, a selectable grid and the tab bar.
#include "support/World.h"

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/ListSource.h"
#include "engine/ListView.h"
#include "engine/RectMask.h"
#include "engine/ScrollView.h"
#include "engine/TabBar.h"
#include "engine/Text.h"
#include "engine/UIRect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace edgefall {
namespace {

using testing::WorldTest;

// A 700 x 600 viewport centred on the canvas (y 340..940) holding rows 150 high, 10 apart, 10 of
// padding: row i's centre is at canvas y 425 + 160 i - offset.
constexpr float VIEW_TOP = 340.f;
constexpr float PITCH = 160.f;

float RowCentreY(size_t i, float offset) {
    return VIEW_TOP + 10.f + 75.f + PITCH * float(i) - offset;
}

class ListKitTest : public WorldTest {
  protected:
    GameObject* canvas = nullptr;
    ScrollView* scroll = nullptr;
    ListView* list = nullptr;
    ObservableList<int> items;
    std::map<GameObject*, size_t> boundTo;
    int binds = 0;
    std::vector<std::string> rowButtonEvents; // every row button's press / release / click
    Prefab row{"Row", [this](GameObject& go) {
                   go.AddComponent<UIRect>();
                   go.AddComponent<Image>();
                   auto* b = go.AddComponent<Button>();
                   b->onPress.AddListener([this] { rowButtonEvents.push_back("press"); });
                   b->onRelease.AddListener([this] { rowButtonEvents.push_back("release"); });
                   b->onClick.AddListener([this] { rowButtonEvents.push_back("click"); });
               }};

    void SetUp() override {
        canvas = world.Create("RootUI");
        canvas->AddComponent<Canvas>();
        GameObject* view = world.Create("Viewport", &canvas->transform());
        view->AddComponent<UIRect>()->SetSize({700.f, 600.f});
        view->transform().SetLocalPosition({360.f, 640.f, 0.f});
        view->AddComponent<RectMask>();
        view->AddComponent<Image>();
        GameObject* content = world.Create("Content", &view->transform());
        auto* contentRect = content->AddComponent<UIRect>();
        contentRect->SetAnchors({0.f, 0.f}, {1.f, 0.f}); // along the viewport's top
        contentRect->pivot = {0.5f, 0.f};
        contentRect->sizeDelta = {0.f, 0.f};
        scroll = view->AddComponent<ScrollView>();
        scroll->content = &content->transform();
        list = view->AddComponent<ListView>();
        list->rowTemplate = &row;
        list->onBind = [this](GameObject& go, size_t index) {
            boundTo[&go] = index;
            ++binds;
        };
        std::vector<int> v(100);
        for (int i = 0; i < 100; ++i)
            v[size_t(i)] = i;
        items.Assign(std::move(v));
        list->SetSource(&items);
        world.Step();
    }

    // A press at from, moved to `to` in equal steps over `frames` frames (one move a frame), held
    // there; release() lifts it.
    void Press(Vec2 from, Vec2 to, int frames, float dt = testing::World::STEP) {
        Input::PointerDown(from);
        world.Step(1, dt);
        for (int k = 1; k <= frames; ++k) {
            const float t = float(k) / float(frames);
            Input::PointerDrag({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
            world.Step(1, dt);
        }
    }
    void Release(Vec2 at, float dt = testing::World::STEP) {
        Input::PointerUp(at);
        world.Step(1, dt);
    }

    // Every row object in view shows the item under it, bound to that item.
    void ExpectRowsMatchTheView() {
        const float offset = scroll->scrollOffset();
        for (size_t i = 0; i < items.count(); ++i) {
            const float y = RowCentreY(i, offset);
            if (y + 75.f <= VIEW_TOP || y - 75.f >= VIEW_TOP + 600.f) continue;
            GameObject* go = list->RowObjectAt(i);
            ASSERT_NE(go, nullptr) << "no row for item " << i << " in view at offset " << offset;
            EXPECT_TRUE(go->activeInHierarchy());
            EXPECT_EQ(boundTo[go], i);
            EXPECT_NEAR(go->transform().uiRect()->canvasBounds().center().y, y, 0.5f) << i;
        }
    }
};

TEST_F(ListKitTest, ADragFromAButtonScrollsAndAJitterStillClicks) {
    struct Case {
        float moved;
        std::vector<std::string> events;
        bool scrolled;
    };
    const Case cases[] = {
        {5.f, {"press", "release", "click"}, false}, // within the threshold: a tap
        {300.f, {"press", "release"}, true},         // taken over: a release with no click
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moved);
        list->SetScrollPosition(0.f);
        rowButtonEvents.clear();
        const Vec2 from{360.f, RowCentreY(2, 0.f)};
        Press(from, {from.x, from.y - c.moved}, 10);
        if (c.scrolled) {
            EXPECT_TRUE(scroll->isDragging());
            EXPECT_EQ(rowButtonEvents, (std::vector<std::string>{"press", "release"}))
                << "the button is released as the drag takes over, not at the up";
        }
        Release({from.x, from.y - c.moved});
        EXPECT_EQ(rowButtonEvents, c.events);
        EXPECT_EQ(scroll->scrollOffset() > 0.f, c.scrolled);
        EXPECT_FALSE(scroll->isDragging());
    }
}

TEST_F(ListKitTest, AFlingDecaysAtTheSameRateAtAnyFrameRateAndAFingerStopsIt) {
    const float k = -std::log(scroll->decelerationRate);
    for (float dt : {1.f / 30.f, 1.f / 60.f, 1.f / 144.f}) {
        SCOPED_TRACE(dt);
        list->SetScrollPosition(0.f);
        const Vec2 from{360.f, 900.f};
        const int frames = int(std::lround(0.2f / dt)); // 400 px in 0.2 s
        Press(from, {360.f, 500.f}, frames, dt);
        const float v = scroll->velocity(), atRelease = scroll->scrollOffset();
        EXPECT_GT(v, 1000.f);
        Release({360.f, 500.f}, dt);
        world.Step(int(0.5f / dt), dt);
        EXPECT_GT(scroll->velocity(), 0.f);
        EXPECT_LT(scroll->velocity(), v);
        world.Step(int(8.f / dt), dt);
        EXPECT_EQ(scroll->velocity(), 0.f) << "a fling ends";
        // The distance a decay of velocity v covers: v / k, less the sub-pixel tail.
        EXPECT_NEAR(scroll->scrollOffset() - atRelease, v / k, 2.f);
        ExpectRowsMatchTheView();
    }

    // A fling stopped by a finger on a row's button: the list stays where the finger caught it.
    list->SetScrollPosition(0.f);
    Press({360.f, 900.f}, {360.f, 500.f}, 12);
    Release({360.f, 500.f});
    world.Step(6);
    ASSERT_GT(scroll->velocity(), 0.f);
    Input::PointerDown({360.f, 640.f});
    world.Step();
    const float caught = scroll->scrollOffset();
    world.Step(30);
    EXPECT_EQ(scroll->velocity(), 0.f);
    EXPECT_EQ(scroll->scrollOffset(), caught);
    Release({360.f, 640.f});
}

TEST_F(ListKitTest, PastAnEndTheListIsBandedAndSpringsBackWithoutOvershoot) {
    const float max = scroll->maxScrollOffset();
    struct Case {
        const char* name;
        float start;
        float dy; // pointer movement, + = down (pulls the content down)
        int frames;
        float end;
    };
    const Case cases[] = {
        {"pulled down at the top", 0.f, 300.f, 20, 0.f},
        {"pulled up at the bottom", max, -300.f, 20, max},
        {"flung into the bottom", max - 100.f, -400.f, 8, max},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list->SetScrollPosition(c.start);
        Press({360.f, 640.f}, {360.f, 640.f + c.dy}, c.frames);
        if (c.start == c.end) {
            const float pulled = std::fabs(scroll->scrollOffset() - c.end);
            EXPECT_GT(pulled, 20.f);
            EXPECT_LT(pulled, std::fabs(c.dy) * 0.6f) << "rubber-banded: less than the finger moved";
        }
        Release({360.f, 640.f + c.dy});
        // Once past the end, the spring brings it back to the end and not beyond, into the list.
        const float side = c.end == 0.f ? -1.f : 1.f; // which way "past the end" is
        bool past = false, overshot = false;
        for (int f = 0; f < 60; ++f) {
            world.Step();
            const float beyond = (scroll->scrollOffset() - c.end) * side;
            past |= beyond > 0.5f;
            overshot |= past && beyond < -0.5f;
        }
        EXPECT_TRUE(past);
        EXPECT_FALSE(overshot);
        EXPECT_FLOAT_EQ(scroll->scrollOffset(), c.end) << "settled within a second";
        EXPECT_EQ(scroll->velocity(), 0.f);
        ExpectRowsMatchTheView();
    }
}

TEST_F(ListKitTest, TheWheelStepsOverTheListOnly) {
    Input::Wheel({360.f, 640.f}, {0.f, -2.f}); // toward the end: two lines
    world.Step();
    EXPECT_FLOAT_EQ(scroll->scrollOffset(), 2.f * scroll->wheelStep);
    Input::Wheel({360.f, 640.f}, {0.f, 5.f}); // back past the top: clamped
    world.Step();
    EXPECT_FLOAT_EQ(scroll->scrollOffset(), 0.f);
    Input::Wheel({360.f, 200.f}, {0.f, -2.f}); // above the viewport
    world.Step();
    EXPECT_FLOAT_EQ(scroll->scrollOffset(), 0.f);
    scroll->SetEnabled(false);
    Input::Wheel({360.f, 640.f}, {0.f, -2.f});
    world.Step();
    EXPECT_FLOAT_EQ(scroll->scrollOffset(), 0.f);
}

TEST_F(ListKitTest, AFrozenListLeavesTheHeldButtonItsPress) {
    // What a held buy button does: its press freezes the list it sits in.
    GameObject* first = list->RowObjectAt(0);
    ASSERT_NE(first, nullptr);
    first->GetComponent<Button>()->onPress.AddListener([this] { scroll->SetEnabled(false); });
    rowButtonEvents.clear();
    const Vec2 from{360.f, RowCentreY(0, 0.f)};
    Press(from, {from.x, from.y - 300.f}, 10);
    EXPECT_FALSE(scroll->isDragging());
    EXPECT_EQ(scroll->scrollOffset(), 0.f);
    EXPECT_TRUE(first->GetComponent<Button>()->pressed()) << "no cancelled up while frozen";
    EXPECT_EQ(rowButtonEvents, (std::vector<std::string>{"press"}));
    scroll->SetEnabled(true); // thawed mid-press: the press stays the button's
    Input::PointerDrag({from.x, from.y - 350.f});
    world.Step();
    EXPECT_FALSE(scroll->isDragging());
    Release(from);
    EXPECT_EQ(rowButtonEvents, (std::vector<std::string>{"press", "release", "click"}));
    EXPECT_EQ(scroll->scrollOffset(), 0.f);
}

TEST_F(ListKitTest, RowsAreRecycledAndAlwaysBoundToTheItemsInView) {
    // 600 px of 160 px rows: up to five in view, one of margin each side.
    constexpr size_t FIT = 7;
    EXPECT_LE(list->rowObjectCount(), FIT);
    ExpectRowsMatchTheView();
    EXPECT_EQ(list->firstVisibleIndex(), 0u);

    // Far down by drags and flings, then jumps: never more rows, each in view bound to its item.
    for (int i = 0; i < 5; ++i) {
        Press({360.f, 900.f}, {360.f, 400.f}, 6);
        Release({360.f, 400.f});
        world.Step(20);
        ExpectRowsMatchTheView();
    }
    world.Step(600);
    EXPECT_GT(scroll->scrollOffset(), 3000.f);
    for (float at : {8000.f, 123.f, 1e9f, 0.f, 4000.f}) {
        list->SetScrollPosition(at);
        ExpectRowsMatchTheView();
        world.Step();
        ExpectRowsMatchTheView();
    }
    EXPECT_EQ(list->rowObjectCount(), FIT);
    EXPECT_EQ(list->firstVisibleIndex(), size_t(std::floor((4000.f - 10.f - 150.f) / PITCH)) + 1);
    EXPECT_EQ(scroll->contentHeight, 20.f + 100.f * 150.f + 99.f * 10.f);

    // Only what the mask shows takes a tap: a row's part below the viewport is not hit.
    list->SetScrollPosition(0.f);
    GameObject* partly = list->RowObjectAt(3); // rows 3 spans 830..980, cut at 940
    ASSERT_NE(partly, nullptr);
    EXPECT_EQ(Input::RaycastUI({360.f, 900.f}), partly);
    EXPECT_NE(Input::RaycastUI({360.f, 960.f}), partly);
}

TEST_F(ListKitTest, EveryResetOrChangeInViewBindsAgainAndTheScrollSurvivesANewSource) {
    list->SetScrollPosition(3200.f); // items 20.. in view
    world.Step();
    const size_t shown = list->rowObjectCount();

    binds = 0;
    list->Refresh();
    EXPECT_EQ(binds, int(shown)) << "every row that exists (in view or margin) is bound again";

    binds = 0;
    items.NotifyItemChanged(21); // in view
    items.NotifyItemChanged(90); // far away: no row shows it
    EXPECT_EQ(binds, 1);

    // The owner installs new rows and keeps the place (as a screen reopened does).
    ObservableList<int> other;
    other.Assign(std::vector<int>(100, 7));
    binds = 0;
    const float at = list->scrollPosition();
    list->SetSource(&other);
    EXPECT_EQ(binds, int(shown));
    EXPECT_FLOAT_EQ(list->scrollPosition(), at);
    items.NotifyReset(); // the old source no longer reaches the list
    EXPECT_EQ(binds, int(shown));
    ExpectRowsMatchTheView();

    // A shorter list: the view comes back within it and the rows past the end go away.
    other.Assign(std::vector<int>(3, 1));
    EXPECT_FLOAT_EQ(list->scrollPosition(), 0.f);
    EXPECT_EQ(scroll->contentHeight, 20.f + 3.f * 150.f + 2.f * 10.f);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NE(list->RowObjectAt(i), nullptr);
    int active = 0;
    for (Transform* t : scroll->content->children())
        active += t->gameObject().activeSelf();
    EXPECT_EQ(active, 3);
    other.Clear();
    EXPECT_EQ(list->RowObjectAt(0), nullptr);
    EXPECT_EQ(scroll->contentHeight, 0.f);
}

TEST_F(ListKitTest, ScrollToIndexPutsTheRowAtTheTopWhenItCan) {
    list->ScrollToIndex(30);
    EXPECT_FLOAT_EQ(scroll->scrollOffset(), 30.f * PITCH);
    EXPECT_EQ(list->firstVisibleIndex(), 30u);
    EXPECT_NEAR(list->RowObjectAt(30)->transform().uiRect()->canvasBounds().y, VIEW_TOP + 10.f, 0.5f);
    list->ScrollToIndex(99);
    EXPECT_FLOAT_EQ(scroll->scrollOffset(), scroll->maxScrollOffset());
    ExpectRowsMatchTheView();
}

TEST_F(ListKitTest, AGridCellTappedOrSelectedRaisesItsIndexAndRow) {
    list->columns = 4;
    list->cellSize = {160.f, 160.f};
    list->spacing = {10.f, 10.f};
    list->SetSource(&items); // 25 rows of 4
    std::vector<std::pair<int, GameObject*>> selected;
    list->onSelect = [&](int i, GameObject* go) { selected.emplace_back(i, go); };
    EXPECT_EQ(list->selectedIndex(), -1);
    world.Step();

    // Cells are 170 px apart across, centred: column 2's centre is at 360 + 85.
    const Vec2 cell6{360.f + 85.f, VIEW_TOP + 10.f + 170.f + 80.f};
    Input::PointerDown(cell6);
    world.Step();
    Release(cell6);
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0].first, 6);
    EXPECT_EQ(selected[0].second, list->RowObjectAt(6));
    EXPECT_EQ(list->selectedIndex(), 6);

    list->Select(97); // the last row: scrolled into view first, so its cell exists
    ASSERT_EQ(selected.size(), 2u);
    EXPECT_EQ(selected[1].first, 97);
    ASSERT_NE(selected[1].second, nullptr);
    EXPECT_EQ(boundTo[selected[1].second], 97u);
    EXPECT_FLOAT_EQ(scroll->scrollOffset(), scroll->maxScrollOffset());

    list->Select(100); // no such cell
    list->Select(-1);
    EXPECT_EQ(selected.size(), 2u);
    EXPECT_EQ(list->selectedIndex(), 97);
}

TEST(ObservableListTest, AnObserverThatLeavesDuringANoticeDoesNotSkipTheNext) {
    struct Leaver final : IListSourceObserver {
        ListSource* source = nullptr;
        int resets = 0;
        void OnSourceReset() override {
            ++resets;
            source->RemoveObserver(this);
        }
        void OnSourceItemChanged(size_t) override {}
    };
    ObservableList<int> list;
    Leaver a, b;
    a.source = b.source = &list;
    list.AddObserver(&a);
    list.AddObserver(&b);
    list.Add(1);
    list.Add(2);
    EXPECT_EQ(a.resets, 1);
    EXPECT_EQ(b.resets, 1);
}

class TabBarTest : public WorldTest {};

TEST_F(TabBarTest, TabsSelectOneAtATimeAndTheOpenOneClosesWhenAllowed) {
    GameObject* root = world.Create("RootUI");
    root->AddComponent<Canvas>();
    GameObject* barObj = world.Create("Tabs", &root->transform());
    barObj->SetActive(false); // built whole, then woken, as a scene builds it
    auto* bar = barObj->AddComponent<TabBar>();
    for (int i = 0; i < 3; ++i) {
        GameObject* tab = world.Create("Tab", &barObj->transform());
        tab->AddComponent<UIRect>()->SetSize({200.f, 100.f});
        tab->transform().SetLocalPosition({150.f + 210.f * float(i), 1200.f, 0.f});
        tab->AddComponent<Image>();
        bar->tabs.push_back(tab->AddComponent<Button>());
        bar->labels.push_back(world.Create("Label", &tab->transform())->AddComponent<Text>());
    }
    bar->allowNone = true;
    std::vector<int> changes;
    bar->onChanged = [&](int i) { changes.push_back(i); };
    barObj->SetActive(true);
    world.Step();

    auto tap = [&](int i) {
        const Vec2 p{150.f + 210.f * float(i), 1200.f};
        Input::PointerDown(p);
        world.Step();
        Input::PointerUp(p);
        world.Step();
    };
    tap(1);
    tap(2);
    tap(2); // the open one: closed
    EXPECT_EQ(changes, (std::vector<int>{1, 2, -1}));
    EXPECT_EQ(bar->selected(), -1);

    bar->allowNone = false;
    tap(0);
    tap(0);
    EXPECT_EQ(bar->selected(), 0);
    EXPECT_EQ(bar->tabs[0]->GetComponent<Image>()->color, bar->selectedColor);
    EXPECT_EQ(bar->tabs[1]->GetComponent<Image>()->color, bar->normalColor);

    bar->Select(2, false);
    bar->Select(7);
    EXPECT_EQ(bar->selected(), 2);
    EXPECT_EQ(changes, (std::vector<int>{1, 2, -1, 0}));
    bar->SetTabName(1, "Armory");
    EXPECT_EQ(bar->labels[1]->text, "Armory");
}

} // namespace
} // namespace edgefall
