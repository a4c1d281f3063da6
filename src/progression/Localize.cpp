/*
 * Turns a localization key into its text, or an empty string when the manager has none; built
 * without the manager's header, it returns the key itself.
 */
#include "progression/Localize.h"

#if __has_include("app/LocalizationManager.h")
#include "app/LocalizationManager.h"
#define EDGEFALL_HAS_LOCALIZATION 1
#endif

namespace edgefall {

std::string Localize(std::string_view key) {
#ifdef EDGEFALL_HAS_LOCALIZATION
    auto text = LocalizationManager::Instance().LocalizedText(std::string(key));
    return text ? std::string(*text) : std::string();
#else
    return std::string(key);
#endif
}

} // namespace edgefall
