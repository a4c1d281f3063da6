/*
 * Picks a language, loads its JSON table once and answers text look-ups from memory. The first
 * Instance call creates the object and runs Initialize, which takes the stored preference or else
 * the system language. If the table can't be loaded, the object still exists but its look-ups find
 * nothing. A changed preference is read only after ResetInstance, when the next Instance call
 * builds a new object.
 */
#include "app/LocalizationManager.h"

#include "app/AnalyticsManager.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"

#include <nlohmann/json.hpp>

namespace edgefall {

std::unique_ptr<LocalizationManager> LocalizationManager::sInstance;

LocalizationManager& LocalizationManager::Instance() {
    if (!sInstance) {
        sInstance.reset(new LocalizationManager());
        sInstance->Initialize();
    }
    return *sInstance;
}

void LocalizationManager::ResetInstance() {
    sInstance.reset();
}

int LocalizationManager::ConvertStringToInt(std::string_view language) {
    return language == "KOREAN" ? 1 : 0;
}

std::string LocalizationManager::ConvertIntToString(int idx) {
    return idx == 1 ? "KOREAN" : "ENGLISH";
}

std::string LocalizationManager::GetSystemLanguage() {
    return Application::systemLanguage() == SystemLanguage::Korean ? "KOREAN" : "ENGLISH";
}

// Not a pure look-up: it also sets m_Language to go with the name it is given.
std::string LocalizationManager::LanguageStringToFilename(std::string_view lan) {
    const char* file = "localization_en";
    if (lan == "KOREAN") {
        file = "localization_kr";
        m_Language = SystemLanguage::Korean;
    } else if (lan == "ENGLISH") {
        m_Language = SystemLanguage::English;
    } else {
        m_Language = Application::systemLanguage();
    }
    return std::string("Localization/") + file;
}

void LocalizationManager::Initialize() {
    m_Language = Application::systemLanguage();
    const std::string lan =
        PlayerPrefs::HasKey("LANGUAGE") ? PlayerPrefs::GetString("LANGUAGE") : GetSystemLanguage();
    const std::string resource = LanguageStringToFilename(lan);
    const auto text = Resources::LoadText(resource);
    if (!text) {
        AnalyticsManager::Instance().CrashLog("Invalid localization file is requested : " + resource);
        return;
    }
    // With exceptions off, broken JSON yields a discarded value, which is not an object and so
    // fails the next test.
    const auto json = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (!json.is_object()) {
        // A broken table is as good as none; every look-up then returns nothing.
        AnalyticsManager::Instance().CrashLog("Invalid localization file is requested : " + resource);
        return;
    }
    // Values that are not strings are kept as their JSON text, so the number 5 becomes "5".
    for (const auto& [key, value] : json.items())
        m_LocalizedText.emplace(key, value.is_string() ? value.get<std::string>() : value.dump());
    // Set last, so both early returns above leave the table marked as not loaded.
    m_Loaded = true;
}

// The pointer leads into the table and is valid until ResetInstance destroys it. Without a table
// this returns null silently, as the failed load was already reported; a key missing from a loaded
// table is logged at each look-up.
const std::string* LocalizationManager::LocalizedText(std::string_view key) const {
    if (!m_Loaded) return nullptr;
    auto it = m_LocalizedText.find(key);
    if (it != m_LocalizedText.end()) return &it->second;
    Log::Error(std::string(key) + " 에 해당하는 문자열 값 없음");
    return nullptr;
}

std::string LocalizationManager::Text(std::string_view key) const {
    const std::string* text = LocalizedText(key);
    return text ? *text : std::string();
}

} // namespace edgefall
