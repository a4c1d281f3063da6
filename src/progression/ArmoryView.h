#pragma once
// The armory screen: the list of weapon slots.
#include "ui/View.h"

namespace edgefall {

class ListViewIconButtons;

class ArmoryView final : public View {
  public:
    ListViewIconButtons* m_ListView = nullptr; // set by the builder

    // Re-binds the rows in view.
    void Refresh();
    int refreshCount() const { return m_RefreshCount; }

  private:
    int m_RefreshCount = 0;
};

} // namespace edgefall
