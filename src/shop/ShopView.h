#pragma once
// The shop screen. Its list of offers arrives with the screen; Refresh redraws the rows.
#include "ui/View.h"

namespace edgefall {

class ShopView final : public View {
  public:
    void Refresh() { ++m_RefreshCount; }
    int refreshCount() const { return m_RefreshCount; }

  private:
    int m_RefreshCount = 0;
};

} // namespace edgefall
