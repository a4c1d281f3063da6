#include "shop/ShopView.h"

#include "ui/ListViewIconButtons.h"

namespace edgefall {

void ShopView::Refresh() {
    ++m_RefreshCount;
    if (m_ListView) m_ListView->Refresh();
}

} // namespace edgefall
