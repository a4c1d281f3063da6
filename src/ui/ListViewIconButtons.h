#pragma once
// The list of selling rows, beside an engine ListView: it owns the rows' data and binds each
// row shown to its item through the row's ListViewIconButtonsItemComponent.
#include "engine/Component.h"
#include "engine/ListSource.h"
#include "ui/ListViewIconButtonsItemDescription.h"

#include <memory>
#include <vector>

namespace edgefall {

class ListView;

class ListViewIconButtons final : public Component {
  public:
    using Item = std::shared_ptr<ListViewIconButtonsItemDescription>;

    ObservableList<Item> m_DataSource;
    ListView* m_ListView = nullptr; // found on the same object when left empty

    // Once: sets the list view's source and its binding. Later calls do nothing.
    void Init();
    void SetItems(std::vector<Item> items);
    const std::vector<Item>& items() const { return m_DataSource.items(); }
    // Binds every row in view again.
    void Refresh();
    ListView* listView();
    float scrollPosition();
    void SetScrollPosition(float offset);

    void Awake() override;

  private:
    bool m_Initialized = false;
};

} // namespace edgefall
