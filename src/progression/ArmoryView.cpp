/*
 * Counts every refresh request, even when no list is set.
 */
#include "progression/ArmoryView.h"

#include "ui/ListViewIconButtons.h"

namespace edgefall {

void ArmoryView::Refresh() {
    ++m_RefreshCount;
    if (m_ListView) m_ListView->Refresh();
}

} // namespace edgefall
