/*
 * Links a list of shared items to an engine ListView in both directions. Init gives the list two
 * callbacks and the address of m_DataSource, so a bound row pulls its item into the cell and a
 * chosen row goes out through m_OnItemSelected. SetItems hooks a callback into each item, so a
 * setter call that changes one leads through OnItemChanged to a notice for its index. Items are
 * matched by address, not by content.
 */
#include "ui/ListViewItemSelected.h"

#include "engine/GameObject.h"
#include "engine/ListView.h"
#include "ui/ListViewItemSelectedComponent.h"

namespace edgefall {
namespace {

ListViewItemSelectedComponent* CellOn(GameObject* row) {
    if (!row) return nullptr;
    if (auto* cell = row->GetComponent<ListViewItemSelectedComponent>()) return cell;
    return row->GetComponentInChildren<ListViewItemSelectedComponent>(true);
}

} // namespace

void ListViewItemSelected::Awake() {
    if (!m_ListView) m_ListView = GetComponent<ListView>();
}

void ListViewItemSelected::OnDestroy() {
    Detach();
}

ListView* ListViewItemSelected::listView() {
    if (!m_ListView) m_ListView = GetComponent<ListView>();
    return m_ListView;
}

void ListViewItemSelected::Init() {
    if (m_Initialized) return;
    ListView* list = listView();
    if (!list) return;
    m_Initialized = true;
    list->onBind = [this](GameObject& row, size_t index) {
        // A row past the end or with a null item is skipped, so its cell keeps whatever it held.
        if (index >= m_DataSource.count() || !m_DataSource[index]) return;
        if (auto* cell = CellOn(&row)) cell->SetData(*m_DataSource[index]);
    };
    list->onSelect = [this](int index, GameObject* row) {
        // The listener runs even when row is null; it then gets a null cell.
        if (m_OnItemSelected) m_OnItemSelected(index, CellOn(row));
    };
    list->SetSource(&m_DataSource);
}

void ListViewItemSelected::Detach() {
    // Items are shared and may outlive this grid, while their callbacks capture this.
    for (const Item& item : m_DataSource.items())
        if (item) item->m_OnPropertyChanged = nullptr;
}

void ListViewItemSelected::SetItems(std::vector<Item> items) {
    Init();
    // Must come before the hooks: an item in both the old and the new list would otherwise lose
    // its new callback. After Assign the old items could no longer be reached.
    Detach();
    for (const Item& item : items)
        if (item)
            item->m_OnPropertyChanged = [this](ListViewItemSelectedDescription& changed, std::string_view) {
                OnItemChanged(changed);
            };
    m_DataSource.Assign(std::move(items));
}

void ListViewItemSelected::OnItemChanged(ListViewItemSelectedDescription& item) {
    const auto& items = m_DataSource.items();
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].get() == &item) {
            m_DataSource.NotifyItemChanged(i);
            return;
        }
}

ListViewItemSelected::Item ListViewItemSelected::Find(const ListViewItemSelectedDescription* item) const {
    if (!item) return nullptr;
    for (const Item& candidate : m_DataSource.items())
        if (candidate.get() == item) return candidate;
    return nullptr;
}

ListViewItemSelectedComponent* ListViewItemSelected::CellOf(const ListViewItemSelectedDescription* item) {
    ListView* list = listView();
    if (!list || !item) return nullptr;
    const auto& items = m_DataSource.items();
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].get() == item) {
            ListViewItemSelectedComponent* cell = CellOn(list->RowObjectAt(i));
            // Rows are reused, so the row at this index counts only if its cell was last bound to
            // this very item.
            return cell && cell->m_Data == item ? cell : nullptr;
        }
    return nullptr;
}

void ListViewItemSelected::Refresh() {
    if (ListView* list = listView()) list->Refresh();
}

void ListViewItemSelected::Select(int index) {
    // The callbacks must be in place before the list reports the selection.
    Init();
    if (ListView* list = listView()) list->Select(index);
}

int ListViewItemSelected::selectedIndex() {
    ListView* list = listView();
    return list ? list->selectedIndex() : -1;
}

float ListViewItemSelected::scrollPosition() {
    ListView* list = listView();
    return list ? list->scrollPosition() : 0.f;
}

void ListViewItemSelected::SetScrollPosition(float offset) {
    if (ListView* list = listView()) list->SetScrollPosition(offset);
}

} // namespace edgefall
