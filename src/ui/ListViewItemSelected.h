#pragma once
// The selectable icon grid, beside an engine ListView (columns > 1): it owns the cells' data,
// binds each cell shown and reports a cell chosen (tapped, or Select) with its cell component.
#include "engine/Component.h"
#include "engine/ListSource.h"
#include "ui/ListViewItemSelectedDescription.h"

#include <functional>
#include <memory>
#include <vector>

namespace edgefall {

class ListView;
class ListViewItemSelectedComponent;

class ListViewItemSelected final : public Component {
  public:
    using Item = std::shared_ptr<ListViewItemSelectedDescription>;

    ObservableList<Item> m_DataSource;
    ListView* m_ListView = nullptr; // found on the same object when left empty
    // The grid's selection event: the index chosen and the cell showing it (null when none).
    std::function<void(int index, ListViewItemSelectedComponent* cell)> m_OnItemSelected;

    // Once: sets the list view's source, binding and selection. Later calls do nothing.
    void Init();
    // Items notify this grid when they change (the cell showing one is bound again).
    void SetItems(std::vector<Item> items);
    const std::vector<Item>& items() const { return m_DataSource.items(); }
    void Refresh();
    // Asks the list to select cell index (scrolled into view, then the selection event).
    void Select(int index);
    int selectedIndex();
    // The grid's own copy of the item at that address (null when the grid does not hold it).
    Item Find(const ListViewItemSelectedDescription* item) const;
    // The cell now showing that item, or null (out of view).
    ListViewItemSelectedComponent* CellOf(const ListViewItemSelectedDescription* item);
    ListView* listView();
    float scrollPosition();
    void SetScrollPosition(float offset);

    void Awake() override;
    void OnDestroy() override;

  private:
    void OnItemChanged(ListViewItemSelectedDescription& item);
    void Detach();
    bool m_Initialized = false;
};

} // namespace edgefall
