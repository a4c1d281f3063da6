/*
 * Takes a payment in the currency asked for and reports the outcome through one of two callbacks.
 * For gold and rubies the user data controller decides whether the sum can be paid; success is
 * added to the run's statistics before the buyer's callback runs, and failure calls back first and
 * then shows a toast.
 */
#include "progression/CurrencyManager.h"

#include "app/SoundManager.h"
#include "core/RunStats.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "progression/UserDataController.h"
#include "ui/Toast.h"

namespace edgefall {

CurrencyManager* CurrencyManager::Instance() {
    return s_Instance.Get();
}

UserDataController* CurrencyManager::controller() {
    // Searched for on first need and then remembered, so a builder may leave the field empty.
    if (!m_UserDataController) m_UserDataController = FindObjectOfType<UserDataController>(true);
    return m_UserDataController;
}

void CurrencyManager::BuyItem(PriceType type, const BigInteger& amount, const Callback& s,
                              const Callback& f) {
    switch (type) {
    case PriceType::GOLD:
        return BuyGoldItem(amount, s, f);
    case PriceType::RUBY:
        return BuyRubyItem(amount, s, f);
    case PriceType::ADVERTISEMENT:
        return BuyAdsItem(amount, s, f);
    }
    // Any other stored number is ignored: neither callback runs.
}

void CurrencyManager::BuyGoldItem(const BigInteger& amount, const Callback& s, const Callback& f) {
    UserDataController* c = controller();
    // A missing controller counts as a failed payment. Nothing is recorded as spent unless UseGold
    // returns true.
    if (c && c->UseGold(amount)) {
        RunStats::Current().goldSpent += amount;
        if (s) s();
        return;
    }
    if (f) f();
    Toast::ShowWithLocalizationKey("TOAST_NOT_ENOUGH_GOLD");
}

void CurrencyManager::BuyRubyItem(const BigInteger& amount, const Callback& s, const Callback& f) {
    UserDataController* c = controller();
    if (c && c->UseRuby(amount)) {
        RunStats::Current().rubiesSpent += amount;
        // The callback runs before the sound, so the purchase has taken effect by the time it is
        // heard.
        if (s) s();
        if (SoundManager* sound = SoundManager::Instance())
            sound->PlayUIEffect("ui_click_upgrade", SoundThrottle::NO_LIMIT);
        return;
    }
    if (f) f();
    Toast::ShowWithLocalizationKey("TOAST_NOT_ENOUGH_RUBY");
}

void CurrencyManager::BuyAdsItem(const BigInteger& /*amount*/, const Callback& s, const Callback& /*f*/) {
    if (s) s();
}

} // namespace edgefall
