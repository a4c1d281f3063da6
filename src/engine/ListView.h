#pragma once
// A list (or grid) of rows in a ScrollView, with recycled rows: only the rows in view, plus one
// row of margin on each side, exist as objects, copies of rowTemplate under the scroll view's
// content. A row that scrolls out is reused for the one coming in, so steady scrolling builds
// and frees nothing. The game fills a row in onBind, which runs on every (re)bind: SetSource,
// Refresh, a row coming into view, a reset of the source, a change of an item in view.
//
// Layout in the content's space: the first row's top is `padding` below the content's top, the
// grid (columns cells wide, `spacing` apart) centred across it. Each row's UIRect is given
// cellSize. The content's height follows the count (the scroll view's contentHeight, and the
// content's UIRect height when it has one).
#include "engine/Component.h"
#include "engine/ListSource.h"
#include "engine/Math.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace edgefall {

class GameObject;
class ScrollView;
struct Prefab;

class ListView final : public Component, public IListSourceObserver {
  public:
    ScrollView* scrollView = nullptr; // found on the same object when left empty
    const Prefab* rowTemplate = nullptr;
    Vec2 cellSize{700.f, 150.f}; // one row, or one grid cell
    int columns = 1;             // > 1: a grid, filled left to right
    Vec2 spacing{0.f, 10.f};
    float padding = 10.f; // above the first and below the last row
    // Every (re)bind: the game calls its row's SetData here.
    std::function<void(GameObject& row, size_t index)> onBind;
    // A cell clicked (the Button on the row's root), or Select(index).
    std::function<void(int index, GameObject* row)> onSelect;

    ~ListView() override;

    void SetSource(ListSource* source); // observes it; rebinds every row in view
    ListSource* source() const { return m_Source; }
    void Refresh();                   // rebinds every row in view
    void ScrollToIndex(size_t index); // brings that row into view (at the top when it can)
    float scrollPosition() const;
    void SetScrollPosition(float offset);
    // Scrolls it into view if needed, then raises onSelect(index, its row). Out of range: ignored.
    void Select(int index);
    int selectedIndex() const { return m_Selected; }
    size_t rowObjectCount() const { return m_Rows.size(); }
    GameObject* RowObjectAt(size_t index) const; // the row now showing item index, or null
    size_t firstVisibleIndex() const;            // the first item at least partly in view

    // The content's full height for the current count.
    float contentHeight() const;

    void Awake() override;
    void LateUpdate() override; // follows the scroll: rows leaving the view are reused
    void OnDestroy() override;

    // IListSourceObserver
    void OnSourceReset() override;
    void OnSourceItemChanged(size_t index) override;
    void OnSourceDestroyed(ListSource& source) override;

  private:
    static constexpr size_t NONE = ~size_t(0);
    struct Row {
        GameObject* object = nullptr;
        size_t index = NONE; // item shown, NONE when free
    };

    ScrollView* Scroll();
    float Pitch() const { return cellSize.y + spacing.y; }
    size_t RowCount() const; // rows of cells (items / columns, rounded up)
    void UpdateContentSize();
    // Which items should have a row now: [first, last).
    void WantedRange(size_t& first, size_t& last);
    // Puts rows on the wanted items; rebindAll binds every shown row again.
    void Layout(bool rebindAll);
    void Place(Row& row);
    void Bind(Row& row);
    Row* MakeRow();

    ListSource* m_Source = nullptr;
    std::vector<Row> m_Rows;
    size_t m_First = 0, m_Last = 0; // the range laid out last
    bool m_LaidOut = false;
    int m_Selected = -1;
    bool m_Binding = false; // a bind that notifies the source does not recurse
};

} // namespace edgefall
