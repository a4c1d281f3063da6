#pragma once
// A fever item: collecting it starts fever mode. Nothing in the game throws one yet; the dropper
// answers "DROP_ITEM_FEVER" with it.
#include "battle/TouchableItem.h"

namespace edgefall {

class FeverItem final : public TouchableItem {
  public:
    void ReceiveItem() override;
};

} // namespace edgefall
