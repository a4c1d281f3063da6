// The icon grid of the collection book and the selector that keeps its one selected cell,
// over a real recycled grid tapped with the pointer.
#include "ui/ListViewItemSelector.h"
#include "ui/ListViewItemSelected.h"
#include "ui/ListViewItemSelectedComponent.h"
#include "ui/ListViewItemSelectedDescription.h"

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/ListView.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/ScrollView.h"
#include "engine/UIRect.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace edgefall {
namespace {

using Item = ListViewItemSelected::Item;

// Builds one overlay picture of a cell as a child object of its own, so that each mark can be
// switched on and off without touching the cell's background.
Image* Mark(GameObject& parent, const char* name) {
    GameObject* go = GameObject::Create(name, &parent.transform());
    go->AddComponent<UIRect>()->SetSize({40.f, 40.f});
    auto* image = go->AddComponent<Image>();
    // The marks lie over the object that carries the Button, and Tap presses the middle of the
    // cell. With raycastTarget off, a mark does not take the pointer hit meant for the cell.
    image->raycastTarget = false;
    return image;
}

// A grid of 3 columns of 100 x 100 cells in a 320 x 250 view: about two rows show of ten.
class SelectorTest : public ::testing::Test {
  protected:
    testing::World world;
    Prefab cell{"Cell", [](GameObject& go) {
                    go.AddComponent<UIRect>();
                    auto* c = go.AddComponent<ListViewItemSelectedComponent>();
                    c->m_Background = go.AddComponent<Image>();
                    go.AddComponent<Button>();
                    c->m_Icon = Mark(go, "Icon");
                    c->m_Selected = Mark(go, "Selected");
                    c->m_Locked = Mark(go, "Locked");
                    c->m_NormalStateSprite = "ui/cell";
                    c->m_SelectedStateSprite = "ui/cell_selected";
                }};
    // The builder captures this because rowTemplate points at the fixture's own cell prefab. Since
    // cell is declared before grid, it is constructed first and destroyed last.
    Prefab grid{"Grid", [this](GameObject& go) {
                    go.AddComponent<UIRect>()->SetSize({320.f, 250.f});
                    GameObject* content = GameObject::Create("Content", &go.transform());
                    content->AddComponent<UIRect>()->SetSize({320.f, 0.f});
                    go.AddComponent<ScrollView>()->content = &content->transform();
                    auto* view = go.AddComponent<ListView>();
                    view->rowTemplate = &cell;
                    // Item i stands in row i / 3, column i % 3. With a row pitch of 110 px, item 4
                    // is in the second row and can be tapped without scrolling, while item 28 is
                    // in the tenth row, far below the 250 px view.
                    view->columns = 3;
                    view->cellSize = {100.f, 100.f};
                    view->spacing = {10.f, 10.f};
                    go.AddComponent<ListViewItemSelected>();
                    go.AddComponent<ListViewItemSelector>();
                }};
    ListViewItemSelected* cells = nullptr;
    ListViewItemSelector* selector = nullptr;
    std::vector<Item> items;
    // Both listeners write to the one list, so a comparison checks the order of deselect and
    // select as well as their indices.
    std::vector<std::pair<char, int>> events; // 's' select, 'd' deselect, with the index

    SelectorTest() {
        GameObject* canvas = world.Create("RootUI");
        canvas->AddComponent<Canvas>();
        GameObject* go = Instantiate(grid, &canvas->transform(), {360.f, 640.f, 0.f}, 0.f);
        cells = go->GetComponent<ListViewItemSelected>();
        selector = go->GetComponent<ListViewItemSelector>();
        selector->m_OnSelect.AddListener([this](int i) { events.push_back({'s', i}); });
        selector->m_OnDeselect.AddListener([this](int i) { events.push_back({'d', i}); });
        for (int i = 0; i < 30; ++i) {
            auto item = std::make_shared<ListViewItemSelectedDescription>();
            item->m_Index = i;
            item->m_Icon = "sword/" + std::to_string(i);
            // Only item 1 is locked. It is in the first row, so its cell is on view from the
            // start.
            item->m_Locked = i == 1;
            items.push_back(item);
        }
        cells->Init();
        cells->SetItems(items);
        world.Step();
    }
    // Gives null for an item that has no cell at the moment, such as one scrolled out of view, so
    // callers must check it or know that the item is showing.
    ListViewItemSelectedComponent* CellShowing(size_t i) const {
        GameObject* go = cells->listView()->RowObjectAt(i);
        return go ? go->GetComponent<ListViewItemSelectedComponent>() : nullptr;
    }
    // Presses and releases at the centre of the cell, with a frame after each so that the press
    // and the release are handled apart. A cell at (10, 20) of 100 x 100 is tapped at (60, 70). A
    // failed ASSERT_NE leaves only this helper: the calling test goes on.
    void Tap(size_t i) {
        ListViewItemSelectedComponent* c = CellShowing(i);
        ASSERT_NE(c, nullptr) << i;
        const RectF r = c->GetComponent<UIRect>()->canvasBounds();
        const Vec2 at{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
        Input::PointerDown(at);
        world.Step();
        Input::PointerUp(at);
        world.Step();
    }
    // Counts over the items and not the cells, so a selection left behind on an item that no cell
    // shows is still found.
    int SelectedCount() const {
        int n = 0;
        for (const Item& item : items)
            n += item->selected();
        return n;
    }
};

TEST_F(SelectorTest, ALockedCellIsNeverChosenAndASecondChoiceDeselectsTheFirstBeforeSelecting) {
    ASSERT_TRUE(CellShowing(1)->m_Locked->enabled());
    EXPECT_EQ(CellShowing(1)->m_Icon->color, (Color{0, 0, 0, 255})); // a silhouette
    // Nothing is chosen yet, so a refused tap must leave the index at -1, its value for no
    // selection.
    Tap(1);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(selector->m_SelectedItemIdx, -1);
    EXPECT_EQ(SelectedCount(), 0);

    // With no earlier choice there is nothing to deselect, so a single select event is expected.
    Tap(0);
    EXPECT_EQ(events, (std::vector<std::pair<char, int>>{{'s', 0}}));
    EXPECT_TRUE(CellShowing(0)->m_Selected->enabled());
    EXPECT_EQ(CellShowing(0)->m_Background->sprite, "ui/cell_selected");

    // Emptied so that the next comparison holds only what the second tap causes.
    events.clear();
    Tap(4);
    EXPECT_EQ(events, (std::vector<std::pair<char, int>>{{'d', 0}, {'s', 4}}));
    EXPECT_FALSE(CellShowing(0)->m_Selected->enabled());
    EXPECT_EQ(CellShowing(0)->m_Background->sprite, "ui/cell");
    EXPECT_TRUE(CellShowing(4)->m_Selected->enabled());
    EXPECT_EQ(selector->m_SelectedItemIdx, 4);
    EXPECT_EQ(selector->m_SelectedItem, items[4]);
    EXPECT_EQ(SelectedCount(), 1);
}

// Calls Select by index instead of tapping, because item 28 has no cell until the grid is
// scrolled. The point is that the deselection goes to item 0 and not to whatever its former cell
// shows by then.
TEST_F(SelectorTest, AChoiceAfterTheCellWasRecycledDeselectsTheRightItem) {
    selector->Select(0);
    GameObject* firstCell = cells->listView()->RowObjectAt(0);
    cells->SetScrollPosition(1e6f); // to the end: the cell that showed item 0 shows another
    world.Step();
    // Without this the test would prove nothing: item 0 must really have lost its cell before the
    // second choice is made.
    ASSERT_EQ(cells->listView()->RowObjectAt(0), nullptr);
    selector->Select(28);
    EXPECT_EQ(events, (std::vector<std::pair<char, int>>{{'s', 0}, {'d', 0}, {'s', 28}}));
    EXPECT_FALSE(items[0]->selected());
    EXPECT_EQ(SelectedCount(), 1);
    // Whatever the old cell shows now, it shows it as its own item says.
    auto* reused = firstCell->GetComponent<ListViewItemSelectedComponent>();
    // After the scroll the old cell may lie unused or without data, and then there is no item to
    // compare it with.
    if (firstCell->activeSelf() && reused->m_Data) {
        EXPECT_EQ(reused->m_Selected->enabled(), reused->m_Data->selected());
    }

    cells->SetScrollPosition(0.f); // back at the top, item 0 is drawn deselected
    world.Step();
    EXPECT_FALSE(CellShowing(0)->m_Selected->enabled());
}

TEST_F(SelectorTest, ACellTheGridDidNotSupplyIsLoggedAndChangesNothing) {
    // A choice is made first so that the refused calls have something they could wrongly change.
    selector->Select(2);
    events.clear();
    GameObject* stray = world.Create("Stray");
    auto* strayCell = stray->AddComponent<ListViewItemSelectedComponent>();
    ListViewItemSelectedDescription foreign;
    // The stray cell gets data of its own, so it differs from the null case: it has an item, but
    // one that is not in the grid.
    strayCell->SetData(foreign);
    Log::Capture log;
    selector->SelectWeaponItem(5, nullptr);
    selector->SelectWeaponItem(6, strayCell);
    EXPECT_TRUE(log.Contains(Log::Level::Warning, "Fail to select weapon item at index : 5"));
    EXPECT_TRUE(log.Contains(Log::Level::Warning, "Fail to select weapon item at index : 6"));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(selector->m_SelectedItemIdx, 2);
    EXPECT_TRUE(items[2]->selected());
}

TEST_F(SelectorTest, ACellShowsOnlyWhatItsItemSaysAndChangesAreDrawnAtOnce) {
    // The same cell pointer is used to the end of the test. No frame is stepped between a change
    // and its check, so each setter has to redraw the cell before it returns.
    ListViewItemSelectedComponent* c = CellShowing(1);
    items[1]->locked(false); // unlocked in the book: the grid binds the cell again
    EXPECT_FALSE(c->m_Locked->enabled());
    EXPECT_EQ(c->m_Icon->color, gfx::WHITE);
    items[1]->selected(true);
    EXPECT_TRUE(c->m_Selected->enabled());
    items[1]->icon("sword/new");
    EXPECT_EQ(c->m_Icon->sprite, "sword/new");

    // The same cell given a locked item drops the selection look it had.
    ListViewItemSelectedDescription locked;
    // Written straight to the field, since no cell is bound to this description yet. The cell was
    // left selected and unlocked above, so the checks below need SetData to redraw both marks and
    // the background.
    locked.m_Locked = true;
    c->SetData(locked);
    EXPECT_FALSE(c->m_Selected->enabled());
    EXPECT_TRUE(c->m_Locked->enabled());
    EXPECT_EQ(c->m_Background->sprite, "ui/cell");
    EXPECT_TRUE(c->isLocked());
}

} // namespace
} // namespace edgefall
