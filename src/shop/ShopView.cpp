/*
 * Shows or hides the shop list, refreshing it after each opening.
 */
#include "shop/ShopView.h"

namespace edgefall {

void ShopView::Show(bool value) {
    View::Show(value);
    if (value) Refresh();
}

} // namespace edgefall
