/*
 * Counts each refresh request, then redraws the list if present.
 */
#include "progression/ForgeView.h"

#include "ui/ListViewIconButtons.h"

namespace edgefall {

void ForgeView::Refresh() {
    ++m_RefreshCount;
    if (m_ListView) m_ListView->Refresh();
}

} // namespace edgefall
