/*
 * Keeps an index into m_Contents and shows that entry. InitValue and ToggleValue both go through
 * SetValue, so they notify listeners too, even if the value is unchanged.
 */
#include "ui/MultipleToggleSwitch.h"

#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Text.h"

#include <string>

namespace edgefall {

void MultipleToggleSwitch::InitValue(int32_t value) {
    SetValue(value);
}

void MultipleToggleSwitch::SetValue(int32_t value) {
    if (m_Contents.empty()) {
        Log::Warning("MultipleToggleSwitch::SetValue - no contents");
        return;
    }
    if (value < 0) {
        Log::Warning("MultipleToggleSwitch::SetValue - negative value " + std::to_string(value));
        value = 0;
    }
    const int32_t last = int32_t(m_Contents.size()) - 1;
    if (value > last) value = last;
    // Stored before the event, so a listener reading currVal sees the new value.
    m_CurrVal = value;
    const ToggleContent& content = m_Contents[size_t(value)];
    if (m_Icon) m_Icon->sprite = content.m_Sprite;
    if (m_Text) m_Text->text = content.m_Title;
    m_OnValueChanged.Invoke(value);
}

void MultipleToggleSwitch::ToggleValue() {
    int32_t next = m_CurrVal + 1;
    // With three entries, 2 steps to 3 and wraps to 0.
    if (next >= int32_t(m_Contents.size())) next = 0;
    SetValue(next);
}

} // namespace edgefall
