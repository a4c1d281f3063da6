#include "app/LocalizedTMPText.h"

#include "app/LocalizationManager.h"
#include "engine/GameObject.h"
#include "engine/Text.h"

namespace edgefall {

void LocalizedTMPText::Awake() {
    if (!m_Text) m_Text = GetComponent<Text>();
}

void LocalizedTMPText::Start() {
    if (m_LocalizationKey.empty()) return;
    // A missing key has been logged by the manager already.
    if (const std::string* text = LocalizationManager::Instance().LocalizedText(m_LocalizationKey))
        if (m_Text) m_Text->SetText(*text);
}

} // namespace edgefall
