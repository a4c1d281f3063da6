#pragma once
// The forge screen: the list of upgrade rows.
#include "ui/View.h"

namespace edgefall {

class ListViewIconButtons;

class ForgeView final : public View {
  public:
    ListViewIconButtons* m_ListView = nullptr; // set by the builder

    // Re-binds the rows in view, so levels, prices and dots follow the record.
    void Refresh();
    int refreshCount() const { return m_RefreshCount; }

  private:
    int m_RefreshCount = 0;
};

} // namespace edgefall
