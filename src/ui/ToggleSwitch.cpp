/*
 * Keeps an on/off state and draws it by choosing one of two sprites.
 */
#include "ui/ToggleSwitch.h"

#include "engine/Image.h"

namespace edgefall {

void ToggleSwitch::Start() {
    UpdateImage();
}

void ToggleSwitch::UpdateImage() {
    if (m_Image) m_Image->sprite = m_IsOn ? m_OnSprite : m_OffSprite;
}

void ToggleSwitch::SetIsOn(bool value) {
    m_IsOn = value;
    UpdateImage();
    // Listeners run last, when state and picture are already updated.
    m_OnValueChanged.Invoke(m_IsOn);
}

void ToggleSwitch::Toggle() {
    SetIsOn(!m_IsOn);
}

} // namespace edgefall
