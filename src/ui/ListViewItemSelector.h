#pragma once
// Keeps the one selected cell of an icon grid. The selection is remembered by its data, not
// by the cell that showed it: cells are recycled, and a recycled cell now showing another item
// must not be the one deselected.
#include "engine/Component.h"
#include "ui/ValueEvent.h"

#include <memory>

namespace edgefall {

class ListViewItemSelected;
class ListViewItemSelectedComponent;
class ListViewItemSelectedDescription;

class ListViewItemSelector final : public Component {
  public:
    ListViewItemSelected* m_ItemListView = nullptr; // the grid on the same object when left empty
    ValueEvent<int> m_OnSelect;
    ValueEvent<int> m_OnDeselect;
    int m_SelectedItemIdx = -1;
    std::shared_ptr<ListViewItemSelectedDescription> m_SelectedItem; // none at first

    void Awake() override;

    // Asks the grid to select cell idx (its selection event comes back to SelectWeaponItem).
    void Select(int idx);
    void SelectWeaponItem(int idx, ListViewItemSelectedComponent* item);
    void DeselectPrevSelectedWeaponItem(int idx);
};

} // namespace edgefall
