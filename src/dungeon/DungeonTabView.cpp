/*
 * Has the entries rewrite their descriptions each time the tab opens; null entries are skipped.
 */
#include "dungeon/DungeonTabView.h"

#include "dungeon/DungeonTabCell.h"

namespace edgefall {

void DungeonTabView::Show(bool value) {
    View::Show(value);
    if (value) Refresh();
}

void DungeonTabView::Refresh() {
    for (DungeonTabCell* cell : m_ListView)
        if (cell) cell->UpdateDescription();
}

} // namespace edgefall
