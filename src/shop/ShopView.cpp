#include "shop/ShopView.h"

#include "ui/ListViewIconButtons.h"

namespace edgefall {

void ShopView::Show(bool value) {
    View::Show(value);
    if (value) Refresh();
}

void ShopView::Refresh() {
    ++m_RefreshCount;
    if (m_ListView) m_ListView->Refresh();
}

} // namespace edgefall
