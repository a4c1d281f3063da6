#pragma once
// A battle skill's button. The four skills are permanent in this game, so the button only shows
// that state: the active picture, full and steady, not dimmed, not pressable.
#include "engine/Component.h"

#include <string>

namespace edgefall {

class Button;
class Image;
class TimeText;

class SkillButton final : public Component {
  public:
    // ---- Set up by the scene builder. ----
    Button* m_Button = nullptr;        // defaults to the Button on this object
    Image* m_ButtonImage = nullptr;    // the button's picture
    std::string m_SkillActivated;      // the skill's active picture
    Image* m_ProgressImage = nullptr;  // the progress ring over the button
    TimeText* m_TimeText = nullptr;    // the countdown text
    GameObject* m_PriceArea = nullptr; // the price badge

    void Awake() override; // creation: finds its Button

    void ActiveInfinitively();
    bool isInfinite() const { return m_IsInfinite; }

  private:
    bool m_IsInfinite = false;
};

} // namespace edgefall
