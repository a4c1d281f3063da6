/*
 * Feeds an engine ListView from the item list held here. Init installs a callback that finds the
 * row's component and gives it the item at that index, and SetItems replaces the items. The other
 * calls pass through to the list view and do nothing, or return 0, without one.
 */
#include "ui/ListViewIconButtons.h"

#include "engine/GameObject.h"
#include "engine/ListView.h"
#include "ui/ListViewIconButtonsItemComponent.h"

namespace edgefall {

void ListViewIconButtons::Awake() {
    if (!m_ListView) m_ListView = GetComponent<ListView>();
}

ListView* ListViewIconButtons::listView() {
    // Looked up on demand too, so calls made before Awake still find the list view.
    if (!m_ListView) m_ListView = GetComponent<ListView>();
    return m_ListView;
}

void ListViewIconButtons::Init() {
    if (m_Initialized) return;
    ListView* list = listView();
    // Leaves m_Initialized false, so a later call can try again.
    if (!list) return;
    m_Initialized = true;
    list->onBind = [this](GameObject& row, size_t index) {
        // An index past the end or an empty item leaves the row as it was.
        if (index >= m_DataSource.count() || !m_DataSource[index]) return;
        auto* component = row.GetComponent<ListViewIconButtonsItemComponent>();
        if (!component) component = row.GetComponentInChildren<ListViewIconButtonsItemComponent>(true);
        if (component) component->SetData(*m_DataSource[index]);
    };
    list->SetSource(&m_DataSource);
}

void ListViewIconButtons::SetItems(std::vector<Item> items) {
    Init();
    m_DataSource.Assign(std::move(items));
}

void ListViewIconButtons::Refresh() {
    if (ListView* list = listView()) list->Refresh();
}

float ListViewIconButtons::scrollPosition() {
    ListView* list = listView();
    return list ? list->scrollPosition() : 0.f;
}

void ListViewIconButtons::SetScrollPosition(float offset) {
    if (ListView* list = listView()) list->SetScrollPosition(offset);
}

} // namespace edgefall
