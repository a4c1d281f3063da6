#include "ui/ListViewItemSelector.h"

#include "engine/Log.h"
#include "ui/ListViewItemSelected.h"
#include "ui/ListViewItemSelectedComponent.h"
#include "ui/ListViewItemSelectedDescription.h"

#include <string>

namespace edgefall {

void ListViewItemSelector::Awake() {
    if (!m_ItemListView) m_ItemListView = GetComponent<ListViewItemSelected>();
    if (m_ItemListView)
        m_ItemListView->m_OnItemSelected = [this](int idx, ListViewItemSelectedComponent* cell) {
            SelectWeaponItem(idx, cell);
        };
}

void ListViewItemSelector::Select(int idx) {
    if (m_ItemListView) m_ItemListView->Select(idx);
}

void ListViewItemSelector::SelectWeaponItem(int idx, ListViewItemSelectedComponent* item) {
    // Only an item of this grid can be remembered (by its data; the cell is recycled).
    auto data = item && m_ItemListView ? m_ItemListView->Find(item->m_Data) : nullptr;
    if (!data) {
        Log::Warning("Fail to select weapon item at index : " + std::to_string(idx));
        return;
    }
    if (item->isLocked()) return;
    DeselectPrevSelectedWeaponItem(m_SelectedItemIdx);
    m_SelectedItem = std::move(data);
    item->SelectItem();
    m_SelectedItemIdx = idx;
    m_OnSelect.Invoke(idx);
}

void ListViewItemSelector::DeselectPrevSelectedWeaponItem(int idx) {
    if (idx < 0 || !m_SelectedItem) return;
    // The cell showing the old item, if one still does; else its data alone, so the cell that
    // shows it when it scrolls back binds it deselected.
    if (ListViewItemSelectedComponent* cell =
            m_ItemListView ? m_ItemListView->CellOf(m_SelectedItem.get()) : nullptr)
        cell->DeselectItem();
    else
        m_SelectedItem->selected(false);
    m_OnDeselect.Invoke(idx);
}

} // namespace edgefall
