#pragma once
// The dungeon tab's window: the entries one under another.
#include "ui/View.h"

#include <vector>

namespace edgefall {

class DungeonTabCell;

class DungeonTabView final : public View {
  public:
    // The entries in order, top to bottom.
    std::vector<DungeonTabCell*> m_ListView;

    void Show(bool value) override; // opening redraws the entries
    void Refresh();
};

} // namespace edgefall
