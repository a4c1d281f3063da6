#pragma once
// The shop screen: the list of offers. Refresh re-binds the rows in view, so their timers and
// prices follow the record.
#include "ui/View.h"

namespace edgefall {

class ListViewIconButtons;

class ShopView final : public View {
  public:
    ListViewIconButtons* m_ListView = nullptr; // set by the builder

    // Opening re-binds the rows: their countdowns do not run while the screen is closed.
    void Show(bool value) override;
    void Refresh();
    int refreshCount() const { return m_RefreshCount; }

  private:
    int m_RefreshCount = 0;
};

} // namespace edgefall
