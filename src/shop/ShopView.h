#pragma once
// The shop screen: the list of offers.
#include "ui/ListScreenView.h"

namespace edgefall {

class ShopView final : public ListScreenView {
  public:
    // Opening re-binds the rows: their countdowns do not run while the screen is closed.
    void Show(bool value) override;
};

} // namespace edgefall
