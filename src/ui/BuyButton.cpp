#include "ui/BuyButton.h"

#include "core/IntegerUtil.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/ScrollView.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "ui/TimeText.h"

#include <algorithm>

namespace edgefall {
namespace {

template <class G> void Show(G* element, bool value) {
    if (element) element->SetEnabled(value);
}

} // namespace

void BuyButton::Awake() {
    if (!m_Button) m_Button = GetComponent<Button>();
    if (m_Button && !m_Bound) {
        m_Bound = true;
        m_Button->onPress.AddListener([this] { OnPress(); });
        m_Button->onRelease.AddListener([this] { OnRelease(); });
    }
    FillProgress(0.f);
}

void BuyButton::OnDisable() {
    // A row put away mid-press must not leave its list frozen.
    if (m_StartCheckingPressTime) StopPressing();
    FillProgress(0.f);
}

void BuyButton::OnDestroy() {
    SetScrollEnabled(true);
    m_StartCheckingPressTime = false;
}

void BuyButton::SetScrollEnabled(bool value) {
    // Only a list this button froze is let go again: another may have frozen it for its own hold.
    if (!m_ScrollRect || value != m_FrozeList) return;
    m_ScrollRect->SetEnabled(value);
    m_FrozeList = !value;
}

// The list is not frozen on the down: a finger that lands on a buy button and moves must scroll
// the list (the drag takes the press over and releases the button). It freezes once the hold
// starts repeating, so the rows cannot slide from under a finger that is buying.
void BuyButton::OnPress() {
    m_PressingStartTime = Time::timeAsDouble();
    m_StartCheckingPressTime = true;
}

void BuyButton::OnRelease() {
    StopPressing();
}

void BuyButton::StopPressing() {
    SetScrollEnabled(true);
    m_StartCheckingPressTime = false;
}

void BuyButton::Update() {
    if (!m_UsePressAction || !m_StartCheckingPressTime) {
        FillProgress(0.f);
        return;
    }
    const double now = Time::timeAsDouble();
    const double elapsed = now - m_PressingStartTime;
    FillProgress(float(elapsed * 2.0));
    if (elapsed >= PRESS_ACTION_TIME) SetScrollEnabled(false);
    if (elapsed >= PRESS_ACTION_TIME && now - m_LastInvokedTime >= INVOKE_DELAY) {
        m_LastInvokedTime = now;
        FillProgress(0.f);
        // A row that became finished or unpressable under the finger stops buying, as a tap
        // on it would.
        if (m_Button && m_Button->IsInteractable()) m_Button->onClick.Invoke();
    }
}

void BuyButton::FillProgress(float ratio) {
    if (m_ProgressImage) m_ProgressImage->fillAmount = std::clamp(ratio, 0.f, 1.f);
}

void BuyButton::ShowDisplay(Display display) {
    const bool priced = display == Display::Priced, free = display == Display::Free;
    Show(m_BuyText, priced);
    Show(m_PriceIcon, priced || free);
    Show(m_PriceText, priced);
    Show(m_AdsFree, free);
    Show(m_AdsShowAds, free);
    Show(m_PurchasedText, display == Display::Purchased);
    Show(m_TimerIcon, display == Display::Waiting);
    // Any other look ends a countdown, so a recycled row never finishes an old item's timer.
    if (display != Display::Waiting && m_TimerText) m_TimerText->Stop();
}

void BuyButton::SetPrice(PriceType type, const BigInteger& price) {
    SetPrice(type, IntegerUtil::ConvertToAbbreviation(price));
}

void BuyButton::SetPrice(PriceType type, const std::string& priceStr) {
    switch (type) {
    case PriceType::ADVERTISEMENT:
        ShowDisplay(Display::Free);
        if (m_PriceIcon) m_PriceIcon->sprite = m_AdsIconSprite;
        break;
    case PriceType::RUBY:
        ShowDisplay(Display::Priced);
        if (m_PriceIcon) m_PriceIcon->sprite = m_RubyIconSprite;
        break;
    case PriceType::GOLD:
    default:
        ShowDisplay(Display::Priced);
        if (m_PriceIcon) m_PriceIcon->sprite = m_GoldIconSprite;
        break;
    }
    if (m_PriceText && m_PriceText->text != priceStr) m_PriceText->text = priceStr;
}

void BuyButton::SetPurchased(bool) {
    ShowDisplay(Display::Purchased);
}

void BuyButton::SetTimer(double remainTimeMs, std::function<void()> finishCallback) {
    ShowDisplay(Display::Waiting);
    if (!m_TimerText) return;
    m_TimerText->Initialize(remainTimeMs);
    if (!finishCallback) finishCallback = [] {};
    m_TimerText->StartTimer(std::move(finishCallback));
}

// Rows may set the button up before its creation step has run (a row built hidden).
void BuyButton::SetInteractable(bool value) {
    if (!m_Button) m_Button = GetComponent<Button>();
    if (m_Button) m_Button->interactable = value;
}

bool BuyButton::interactable() const {
    const Button* button = m_Button ? m_Button : GetComponent<Button>();
    return button && button->interactable;
}

} // namespace edgefall
