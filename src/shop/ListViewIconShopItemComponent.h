#pragma once
// A row of the shop list. Timed offers wait out their time on the buy button and become pressable
// when it ends; the rebirth row names the stage it leads to; the packs show their ruby price.
// Rows are re-bound on every scroll into view: a text is set only when it changes, and the one
// formatted text is built in the row's own buffer.
#include "ui/ListViewIconButtonsItemComponent.h"

#include <string>

namespace edgefall {

class ListViewIconShopItemComponent final : public ListViewIconButtonsItemComponent {
  public:
    void SetData(ListViewIconButtonsItemDescription& item) override;
    void UpdateContent(ListViewIconButtonsItemDescription& item) override;

  private:
    // buyTime: the offer's last time stamp (ms); 0 = never taken.
    void UpdateAdsBuyButton(double buyTime, int intervalSeconds);
    void PlainOffer(ListViewIconButtonsItemDescription& item);

    std::string m_Formatted;
};

} // namespace edgefall
