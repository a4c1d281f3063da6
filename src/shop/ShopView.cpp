#include "shop/ShopView.h"

namespace edgefall {

void ShopView::Refresh() {
    ++m_RefreshCount;
}

} // namespace edgefall
