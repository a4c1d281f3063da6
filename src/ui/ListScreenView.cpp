/*
 * Counts every refresh, then passes it to the list, if set.
 */
#include "ui/ListScreenView.h"

#include "ui/ListViewIconButtons.h"

namespace edgefall {

void ListScreenView::Refresh() {
    ++m_RefreshCount;
    if (m_ListView) m_ListView->Refresh();
}

} // namespace edgefall
