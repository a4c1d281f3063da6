#include "ui/Localize.h"

#include "app/LocalizationManager.h"

namespace edgefall {

std::string Localize(std::string_view key) {
    const std::string* text = LocalizationManager::Instance().LocalizedText(key);
    return text ? *text : std::string();
}

} // namespace edgefall
