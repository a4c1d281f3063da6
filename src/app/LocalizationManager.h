#pragma once
// Texts by upper-case key in English or Korean. The language is chosen once per run, from the
// stored "LANGUAGE" setting or else the device language; a change in the settings applies from
// the next launch.
#include "engine/Application.h"
#include "engine/StringHash.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace edgefall {

class LocalizationManager final {
  public:
    // Created and initialised on first use.
    static LocalizationManager& Instance();
    // Drops the instance so the next Instance() chooses and loads again (tests).
    static void ResetInstance();

    SystemLanguage Language() const { return m_Language; }
    // The text of key, or null when there is none (a missing key is logged; a missing table is not).
    const std::string* LocalizedText(std::string_view key) const;
    // Same, as a copy; empty when there is none.
    std::string Text(std::string_view key) const;
    bool loaded() const { return m_Loaded; }

    static int ConvertStringToInt(std::string_view language);
    static std::string ConvertIntToString(int idx);
    static std::string GetSystemLanguage();

  private:
    LocalizationManager() = default;
    void Initialize();
    std::string LanguageStringToFilename(std::string_view lan);

    std::unordered_map<std::string, std::string, StringHash, std::equal_to<>> m_LocalizedText;
    bool m_Loaded = false;
    SystemLanguage m_Language = SystemLanguage::English;

    static std::unique_ptr<LocalizationManager> sInstance;
};

} // namespace edgefall
