#include "shop/ListViewIconShopItemComponent.h"

#include "core/TimeUtil.h"
#include "data/DatabaseManager.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "shop/ShopController.h"
#include "ui/BuyButton.h"
#include "ui/ListViewIconButtonsItemDescription.h"
#include "ui/Localize.h"

#include <algorithm>
#include <string>

namespace edgefall {

void ListViewIconShopItemComponent::SetData(ListViewIconButtonsItemDescription& item) {
    if (m_Icon) m_Icon->sprite = item.icon();
    if (m_Title) m_Title->text = Localize(item.title());
    if (m_Description) m_Description->text = Localize(item.description());
    UpdateContent(item);
    BindBuyClick(item);
}

void ListViewIconShopItemComponent::UpdateContent(ListViewIconButtonsItemDescription& item) {
    DatabaseManager& db = DatabaseManager::Instance();
    const ShopData& shop = db.shopData();
    const std::string& id = item.id();
    if (id == "BUY_PRESS_ATTACK") {
        UpdateAdsBuyButton(shop.buyPressAttackTime(), shop.pressAttackDuration);
    } else if (id == "BUY_GOLD_BOOST") {
        UpdateAdsBuyButton(shop.buyGoldBoostTime(), shop.goldBoostDuration);
    } else if (id == "BUY_EXP_BOOST") {
        UpdateAdsBuyButton(shop.buyExpBoostTime(), shop.expBoostDuration);
    } else if (id == "BUY_GEM_UP") {
        UpdateAdsBuyButton(shop.buyRubyGetTime(), shop.rubyGetDuration);
    } else if (id == "BUY_RESET_SKILL_DELAY") {
        UpdateAdsBuyButton(shop.buyResetSkillCooltimeTime(), shop.resetSkillCooltimeDuration);
    } else if (id == "BUY_REBIRTH") {
        if (m_Description) {
            // Formatted from the localized text, not the shown one, so a second update still
            // finds its "{0}".
            std::string text = Localize(item.description());
            FillFormat(text, std::to_string(std::max(0, db.userData().majorStageIdx() - 10) + 1));
            m_Description->text = std::move(text);
        }
        item.price(BigInteger(ShopController::REBIRTH_PRICE));
        PlainOffer(item);
    } else if (id == "BUY_GOLD1") {
        item.price(BigInteger(ShopController::GOLD1_PRICE));
        PlainOffer(item);
    } else if (id == "BUY_GOLD2") {
        item.price(BigInteger(ShopController::GOLD2_PRICE));
        PlainOffer(item);
    }
}

void ListViewIconShopItemComponent::PlainOffer(ListViewIconButtonsItemDescription& item) {
    if (!m_Button) return;
    m_Button->SetInteractable(true);
    m_Button->SetPrice(item.priceType(), item.price());
}

void ListViewIconShopItemComponent::UpdateAdsBuyButton(double buyTime, int intervalSeconds) {
    if (!m_Button) return;
    const double remaining = intervalSeconds * 1000.0 + buyTime - TimeUtil::CurrentMilliseconds();
    if (remaining > 0) {
        m_Button->SetInteractable(false);
        // A closed screen's countdown could not tick; opening the screen binds the rows again.
        if (!m_Button->gameObject().activeInHierarchy()) return;
        // The button itself comes back when the wait ends: nothing re-binds the row then.
        Handle<BuyButton> button = m_Button;
        m_Button->SetTimer(remaining, [button] {
            if (BuyButton* b = button.get()) {
                b->SetInteractable(true);
                b->SetPrice(PriceType::ADVERTISEMENT, BigInteger(0));
            }
        });
        return;
    }
    m_Button->SetInteractable(true);
    m_Button->SetPrice(PriceType::ADVERTISEMENT, BigInteger(0));
}

} // namespace edgefall
