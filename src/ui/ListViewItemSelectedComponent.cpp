/*
 * Paints an item's state into a cell and writes state changes back to the item. The lock and
 * select methods set the images first and the item's flag last, because that flag's setter can
 * notify the grid.
 */
#include "ui/ListViewItemSelectedComponent.h"

#include "engine/Image.h"
#include "ui/ListViewItemSelectedDescription.h"

namespace edgefall {
namespace {

void Show(Image* image, bool value) {
    if (image) image->SetEnabled(value);
}

} // namespace

void ListViewItemSelectedComponent::SetData(ListViewItemSelectedDescription& item) {
    m_Data = &item;
    if (m_Icon) {
        m_Icon->sprite = item.icon();
        m_Icon->color = gfx::WHITE;
    }
    // The cell may have shown another item before, so every mark is reset first.
    if (m_Background) m_Background->sprite = m_NormalStateSprite;
    Show(m_Selected, false);
    Show(m_Locked, false);
    // Lock wins: an item both locked and selected shows only the lock. The flag written back is
    // already true, so binding sends no notice.
    if (item.locked())
        LockItem();
    else if (item.selected())
        SelectItem();
}

void ListViewItemSelectedComponent::LockItem() {
    Show(m_Locked, true);
    if (m_Icon) m_Icon->color = Color{0, 0, 0, 255}; // a silhouette
    if (m_Data) m_Data->locked(true);
}

void ListViewItemSelectedComponent::UnlockItem() {
    Show(m_Locked, false);
    if (m_Icon) m_Icon->color = gfx::WHITE;
    if (m_Data) m_Data->locked(false);
}

void ListViewItemSelectedComponent::SelectItem() {
    Show(m_Selected, true);
    if (m_Background) m_Background->sprite = m_SelectedStateSprite;
    if (m_Data) m_Data->selected(true);
}

void ListViewItemSelectedComponent::DeselectItem() {
    Show(m_Selected, false);
    if (m_Background) m_Background->sprite = m_NormalStateSprite;
    if (m_Data) m_Data->selected(false);
}

bool ListViewItemSelectedComponent::isLocked() const {
    return m_Data && m_Data->locked();
}

} // namespace edgefall
