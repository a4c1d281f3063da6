#pragma once
// A screen that is one list of selling rows (forge, armory, shop): Refresh re-binds the rows in
// view, so their levels, prices, dots and timers follow the records.
#include "ui/View.h"

namespace edgefall {

class ListViewIconButtons;

class ListScreenView : public View {
  public:
    ListViewIconButtons* m_ListView = nullptr; // set by the builder

    void Refresh();
    int refreshCount() const { return m_RefreshCount; }

  private:
    int m_RefreshCount = 0;
};

} // namespace edgefall
