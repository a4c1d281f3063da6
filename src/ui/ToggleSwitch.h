#pragma once
// An on/off switch drawn as one image with two looks.
#include "engine/Component.h"
#include "ui/ValueEvent.h"

#include <string>

namespace edgefall {

class Image;

class ToggleSwitch final : public Component {
  public:
    Image* m_Image = nullptr;
    std::string m_OnSprite;
    std::string m_OffSprite;
    bool m_IsOn = true;
    ValueEvent<bool> m_OnValueChanged;

    void Start() override;

    // Raises the change event even when the state stays as it was.
    void SetIsOn(bool value);
    void Toggle();
    bool isOn() const { return m_IsOn; }

  private:
    void UpdateImage();
};

} // namespace edgefall
