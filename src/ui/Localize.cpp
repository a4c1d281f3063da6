/*
 * Looks up text by key and fills its placeholder.
 */
#include "ui/Localize.h"

#include "app/LocalizationManager.h"

namespace edgefall {

std::string Localize(std::string_view key) {
    const std::string* text = LocalizationManager::Instance().LocalizedText(key);
    return text ? *text : std::string();
}

bool FillFormat(std::string& format, std::string_view arg) {
    const size_t at = format.find("{0}");
    if (at == std::string::npos) return false;
    // The 3 is the length of "{0}": "Lv {0}" with "12" becomes "Lv 12".
    format.replace(at, 3, arg);
    return true;
}

} // namespace edgefall
