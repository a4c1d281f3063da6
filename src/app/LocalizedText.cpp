/*
 * Finds the Text on creation, then at start sends the scene's key through the same lookup that
 * later callers use.
 */
#include "app/LocalizedText.h"

#include "app/LocalizationManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Text.h"

#include <spdlog/fmt/fmt.h>

namespace edgefall {

void LocalizedText::Awake() {
    if (!m_Text) m_Text = GetComponent<Text>();
}

void LocalizedText::Start() {
    if (!m_LocalizationKey.empty()) SetTextWithKey(m_LocalizationKey);
}

void LocalizedText::SetTextWithKey(std::string_view key) {
    const std::string* text = LocalizationManager::Instance().LocalizedText(key);
    if (!text) {
        Log::Error(fmt::format("{}에 해당하는 키 값이 LocalizationManager에 없음", key));
        return;
    }
    // When Start passes the member itself the two are equal, and the string that key points into
    // is left alone.
    if (m_LocalizationKey != key) m_LocalizationKey = std::string(key);
    if (m_Text) m_Text->SetText(*text);
}

} // namespace edgefall
