/*
 * Fills one row of the shop list from its item. SetData writes icon and texts, then lets
 * UpdateContent pick the offer's kind by the item's id, and binds the click last. Offers with a
 * wait go through UpdateAdsBuyButton, which compares a stored time stamp with the clock; offers
 * with a fixed price put it on the item and go through PlainOffer. An id that matches none leaves
 * the button as it was.
 */
#include "shop/ListViewIconShopItemComponent.h"

#include "app/LocalizationManager.h"
#include "core/TimeUtil.h"
#include "data/DatabaseManager.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "shop/ShopController.h"
#include "ui/BuyButton.h"
#include "ui/ListViewIconButtonsItemDescription.h"
#include "ui/Localize.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

namespace edgefall {
namespace {

// The view points into the localization manager's own string, so use it at once and do not store
// it. A missing key gives an empty text.
std::string_view Localized(std::string_view key) {
    const std::string* text = LocalizationManager::Instance().LocalizedText(key);
    return text ? std::string_view(*text) : std::string_view();
}

void SetText(Text* text, std::string_view value) {
    if (text && text->text != value) text->text.assign(value);
}

} // namespace

void ListViewIconShopItemComponent::SetData(ListViewIconButtonsItemDescription& item) {
    if (m_Icon && m_Icon->sprite != item.icon()) m_Icon->sprite = item.icon();
    SetText(m_Title, Localized(item.title()));
    SetText(m_Description, Localized(item.description()));
    // Has to follow the description above: the rebirth offer replaces that raw text, "{0}" and
    // all, with the formatted one.
    UpdateContent(item);
    BindBuyClick(item);
}

void ListViewIconShopItemComponent::UpdateContent(ListViewIconButtonsItemDescription& item) {
    DatabaseManager& db = DatabaseManager::Instance();
    ShopData& shop = db.shopData();
    const std::string& id = item.id();
    // The clock may have been set back while the game runs: a wait restarted here, without the
    // stored time following, would start again at every refresh.
    shop.ClampFutureTimes(TimeUtil::CurrentMilliseconds());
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
            char stage[16];
            // Ten below the player's major stage index, never under 0, plus 1: index 34 gives 25,
            // index 7 gives 1.
            const int to = std::max(0, db.userData().majorStageIdx() - 10) + 1;
            // An int needs at most 11 characters, so 16 are enough. to_chars writes no terminator,
            // hence the length taken from its end pointer.
            const auto end = std::to_chars(stage, stage + sizeof stage, to).ptr;
            m_Formatted.assign(Localized(item.description()));
            FillFormat(m_Formatted, std::string_view(stage, size_t(end - stage)));
            SetText(m_Description, m_Formatted);
        }
        // The price goes onto the item first, because PlainOffer reads it back from there.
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

// The interval is in seconds, while the stamp and the remaining time are in milliseconds.
void ListViewIconShopItemComponent::UpdateAdsBuyButton(double buyTime, int intervalSeconds) {
    if (!m_Button) return;
    const double remaining = ShopData::RemainingMs(buyTime, intervalSeconds, TimeUtil::CurrentMilliseconds());
    if (remaining > 0) {
        // Blocked before the visibility check below, so a row on a closed screen cannot be pressed
        // either.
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
    // No wait is left: the offer is paid for by watching an ad, so its number is 0.
    m_Button->SetInteractable(true);
    m_Button->SetPrice(PriceType::ADVERTISEMENT, BigInteger(0));
}

} // namespace edgefall
