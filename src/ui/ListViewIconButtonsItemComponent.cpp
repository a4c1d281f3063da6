#include "ui/ListViewIconButtonsItemComponent.h"

#include "data/DatabaseManager.h"
#include "data/UserData.h"

#include "engine/Button.h"
#include "ui/BuyButton.h"
#include "ui/ListViewIconButtonsItemDescription.h"

namespace edgefall {

ListViewIconButtonsItemDescription* ListViewIconButtonsItemComponent::boundItem() const {
    if (m_BoundShared && m_BoundWeak.expired()) return nullptr;
    return m_BoundItem;
}

void ListViewIconButtonsItemComponent::BindBuyClick(ListViewIconButtonsItemDescription& item) {
    m_BoundItem = &item;
    m_BoundWeak = item.weak_from_this();
    m_BoundShared = !m_BoundWeak.expired();
    if (!m_Button) return;
    if (!m_Button->m_Button) m_Button->m_Button = m_Button->GetComponent<Button>();
    Button* button = m_Button->m_Button;
    if (!button) return;
    button->onClick.RemoveAllListeners();
    // Only `this` captured: rebinding on every scroll into view allocates nothing.
    button->onClick.AddListener([this] { InvokeBoundAction(); });
}

void ListViewIconButtonsItemComponent::InvokeBoundAction() {
    std::shared_ptr<ListViewIconButtonsItemDescription> keep;
    ListViewIconButtonsItemDescription* item = m_BoundItem;
    if (m_BoundShared) {
        keep = m_BoundWeak.lock();
        item = keep.get();
    }
    if (!item || !item->m_Action) return;
    // A copy: the action may refresh the row and so change the price it was handed.
    m_ClickPrice = item->m_Price;
    const PriceType type = item->m_PriceType;
    const bool affordable = CanAfford(type, m_ClickPrice);
    item->m_Action(type, m_ClickPrice);
    // A held button that reaches the end of the player's money says so once and stops, rather
    // than failing (and toasting) on every frame until the finger lifts.
    if (!affordable && m_Button && m_Button->isPressing()) m_Button->StopPressing();
}

bool ListViewIconButtonsItemComponent::CanAfford(PriceType type, const BigInteger& price) {
    const UserData& user = DatabaseManager::Instance().userData();
    switch (type) {
    case PriceType::GOLD:
        return user.gold() >= price;
    case PriceType::RUBY:
        return user.ruby() >= price;
    case PriceType::ADVERTISEMENT:
        return true;
    }
    return true;
}

} // namespace edgefall
