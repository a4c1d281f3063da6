#pragma once
// The price button of every selling row: a price with its currency's icon, a free offer, a
// waiting countdown or a finished look. Held down (with m_UsePressAction) it clicks again and
// again after a moment, so many levels can be bought with one long press.
#include "core/BigInteger.h"
#include "data/PriceType.h"
#include "engine/Component.h"

#include <functional>
#include <string>

namespace edgefall {

class Button;
class Image;
class ScrollView;
class Text;
class TimeText;

class BuyButton final : public Component { // beside an engine Button on the same object
  public:
    static constexpr double PRESS_ACTION_TIME = 0.5, INVOKE_DELAY = 0.01;

    Button* m_Button = nullptr; // its click event is m_Button->onClick; found when empty
    Text* m_BuyText = nullptr;
    Text* m_AdsFree = nullptr;
    Text* m_PriceText = nullptr;
    Text* m_AdsShowAds = nullptr;
    Text* m_PurchasedText = nullptr;
    Image* m_PriceIcon = nullptr;
    Image* m_TimerIcon = nullptr;
    Image* m_ProgressImage = nullptr; // optional: the fill ring of a hold
    TimeText* m_TimerText = nullptr;
    std::string m_GoldIconSprite, m_RubyIconSprite, m_AdsIconSprite;
    ScrollView* m_ScrollRect = nullptr; // optional: frozen (disabled) while held
    bool m_UsePressAction = false;

    void SetPrice(PriceType type, const BigInteger& price);
    void SetPrice(PriceType type, const std::string& priceStr);
    // The finished look, whatever value is.
    void SetPurchased(bool value);
    // The waiting look; finishCallback runs when the countdown reaches zero.
    void SetTimer(double remainTimeMs, std::function<void()> finishCallback);
    void FillProgress(float ratio);
    // Ends the press in progress; repetition starts again only with a new press.
    void StopPressing();
    void SetInteractable(bool value);
    bool interactable() const;

    bool isPressing() const { return m_StartCheckingPressTime; }

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

  private:
    enum class Display { None, Priced, Free, Purchased, Waiting };
    void ShowDisplay(Display display);
    void OnPress();
    void OnRelease();
    void SetScrollEnabled(bool value);

    double m_PressingStartTime = 0.0;
    bool m_StartCheckingPressTime = false;
    bool m_FrozeList = false; // this button's hold disabled m_ScrollRect
    double m_LastInvokedTime = -1.0e9;
    bool m_Bound = false;
};

} // namespace edgefall
