/*
 * Connects the settings screen to stored preferences and to the running game. Awake copies the
 * stored values into the switches and puts the notation in force, while the Active methods take a
 * new choice, store it and, for sound, vibration, graphics and notation, apply it at once. The
 * save line travels through the clipboard: ImportSave decodes and summarises it into
 * m_PendingImport, then ConfirmImport loads it or CancelImport drops it. Document addresses
 * resolve to a file beside the content folder first and to the home page otherwise.
 */
#include "scenes/SettingController.h"

#include "scenes/TutorialController.h"

#include "app/LocalizationManager.h"
#include "app/SoundManager.h"
#include "core/EventIds.h"
#include "core/EventManager.h"
#include "core/StaticParams.h"
#include "data/DatabaseManager.h"
#include "data/GameDatabase.h"
#include "data/SaveSummary.h"
#include "data/SaveText.h"
#include "engine/Application.h"
#include "engine/Clipboard.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/Text.h"
#include "ui/Localize.h"
#include "ui/MultipleToggleSwitch.h"
#include "ui/Toast.h"
#include "ui/ToggleSwitch.h"
#include "ui/View.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <system_error>

#ifndef EDGEFALL_VERSION
#define EDGEFALL_VERSION "0.0.0"
#endif
#ifndef EDGEFALL_HOMEPAGE
// Has no trailing slash, because DocumentURL adds one before the document name.
#define EDGEFALL_HOMEPAGE "https://edgefall.github.io"
#endif

namespace edgefall {
namespace {

// The chosen notation's back and the others'.
constexpr Color NOTATION_CHOSEN{70, 112, 200, 255};
constexpr Color NOTATION_OTHER{58, 54, 86, 255};

// A path as the path part of a file:// address: unreserved bytes and '/' as they are, the rest
// percent-encoded, so a space or a '#' in a folder name cannot cut the address short.
std::string FileUrl(const std::string& path) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out = "file://";
    // Unsigned, so bytes above 127 give table indexes of 0 to 15 below instead of negative ones.
    for (unsigned char c : path) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            out += char(c);
        } else {
            out += '%';
            // High half first, then low: a space is 0x20 and becomes "%20".
            out += HEX[c >> 4];
            out += HEX[c & 15];
        }
    }
    return out;
}

} // namespace

// A key never stored counts as on, and so does only an exact 1; any other number is off.
bool SettingController::StoredOn(std::string_view key) {
    return PlayerPrefs::GetInt(key, 1) == 1;
}

// A stored name that Notation does not know is logged and then treated like an absent one, so the
// language decides: Korean gets the Korean notation, the others get letters.
NumberNotation SettingController::StoredNotation() {
    if (PlayerPrefs::HasKey(NUMBER_NOTATION)) {
        const std::string name = PlayerPrefs::GetString(NUMBER_NOTATION);
        if (auto n = Notation::FromName(name)) return *n;
        Log::Warning("[SettingController][StoredNotation] unknown notation '" + name +
                     "'; using the default");
    }
    return LocalizationManager::Instance().Language() == SystemLanguage::Korean ? NumberNotation::Korean
                                                                                : NumberNotation::Letters;
}

void SettingController::ApplyNotation(NumberNotation value) {
    // An unchanged notation sends no event, so listeners are not made to redraw for nothing.
    if (value == Notation::Current()) return;
    // Set before the broadcast, so a listener that reads Notation::Current() already gets the new
    // value.
    Notation::SetCurrent(value);
    EventManager::Instance().Broadcast(EventId::NOTATION_CHANGED);
}

void SettingController::Awake() {
    if (m_BGMToggle) m_BGMToggle->SetIsOn(StoredOn(BGM_ON));
    if (m_SFXToggle) m_SFXToggle->SetIsOn(StoredOn(SFX_ON));
    if (m_VibrationToggle) m_VibrationToggle->SetIsOn(StoredOn(VIBRATION));
    if (m_LowQualityToggle) m_LowQualityToggle->SetIsOn(StoredOn(LOW_QUALITY));
    if (m_LanguageToggle) {
        // Without a stored choice the switch shows the system language, and nothing is written.
        const std::string language = PlayerPrefs::HasKey(LANGUAGE) ? PlayerPrefs::GetString(LANGUAGE)
                                                                   : LocalizationManager::GetSystemLanguage();
        m_LanguageToggle->SetValue(LocalizationManager::ConvertStringToInt(language));
    }
    if (m_TimeAwayToggle) m_TimeAwayToggle->SetIsOn(StoredOn(TIME_AWAY));
    // Not stored: an absent choice keeps following the language.
    ApplyNotation(StoredNotation());
    ShowNotation(Notation::Current());
    if (m_Version) {
        std::string text = Localize("SETTINGS_VERSION");
        // If the localized text cannot be filled, the bare version is shown instead.
        if (!FillFormat(text, versionString())) text = std::string(versionString());
        m_Version->text = std::move(text);
    }
}

void SettingController::ShowView(bool value) {
    if (m_View) m_View->Show(value);
}

void SettingController::ActiveBGM(bool value) {
    // Without a sound manager the volume step is skipped, but the choice is still stored.
    if (SoundManager* sound = SoundManager::Instance()) sound->ChangeBGMVolume(value ? 1.f : 0.f);
    PlayerPrefs::SetInt(BGM_ON, value ? 1 : 0);
}

void SettingController::ActiveSFX(bool value) {
    if (SoundManager* sound = SoundManager::Instance()) sound->ChangeSFXVolume(value ? 1.f : 0.f);
    PlayerPrefs::SetInt(SFX_ON, value ? 1 : 0);
}

void SettingController::ActiveVibration(bool value) {
    StaticParams::SetValue(StaticParams::VIBRATION, value);
    PlayerPrefs::SetInt(VIBRATION, value ? 1 : 0);
}

void SettingController::ActiveLowGraphic(bool value) {
    StaticParams::SetValue(StaticParams::LOW_QUALITY, value);
    // Low graphics means quality level 0 and the narrower of the two named widths; switching it
    // off restores level 1 and the other width.
    Application::SetQualityLevel(value ? 0 : 1);
    SetScreenResolution(value ? LOW_QUALITY_WIDTH : HIGH_QUALITY_WIDTH);
    PlayerPrefs::SetInt(LOW_QUALITY, value ? 1 : 0);
}

void SettingController::ActiveLanguage(int value) {
    PlayerPrefs::SetString(LANGUAGE, LocalizationManager::ConvertIntToString(value));
}

void SettingController::ActiveNotation(NumberNotation value) {
    // Stored by name, which StoredNotation turns back with FromName; from then on the language no
    // longer decides.
    PlayerPrefs::SetString(NUMBER_NOTATION, Notation::Name(value));
    ApplyNotation(value);
    ShowNotation(value);
}

// Choice i stands for Notation::ALL[i], so the backs must be in that order and no more numerous
// than ALL. Null entries are skipped.
void SettingController::ShowNotation(NumberNotation value) {
    for (size_t i = 0; i < m_NotationChoices.size(); ++i)
        if (Image* back = m_NotationChoices[i])
            back->color = Notation::ALL[i] == value ? NOTATION_CHOSEN : NOTATION_OTHER;
}

void SettingController::ActiveTimeAway(bool value) {
    PlayerPrefs::SetInt(TIME_AWAY, value ? 1 : 0);
}

// Keeps the screen's proportions at the target width. Multiplying comes before dividing: 1440 x
// 3200 at width 720 gives 3200 * 720 / 1440 = 1600, while dividing first would cut 3200 / 1440 to
// 2. A width of zero keeps the height and avoids the division.
void SettingController::SetScreenResolution(int targetWidth) {
    const int64_t width = Screen::width(), height = Screen::height();
    // In whole numbers: through a double, 786 / 720 x 600 comes out a hair under 655.
    const int64_t newHeight = width > 0 ? height * targetWidth / width : height;
    Screen::SetResolution(targetWidth, int(newHeight));
}

void SettingController::ShowTermOfService() {
    Application::OpenURL(termOfServiceURL);
}

void SettingController::ShowPrivacyPolicy() {
    Application::OpenURL(privacyPolicyURL);
}

std::string_view SettingController::versionString() {
    return EDGEFALL_VERSION;
}

// Looks for the document in a "docs" folder next to the content folder, .html before .md, and
// falls back to the home page. The error_code overloads make a file system failure move on to the
// next candidate instead of throwing.
std::string SettingController::DocumentURL(std::string_view name) {
    std::filesystem::path content = std::filesystem::path(Resources::ContentRoot()).lexically_normal();
    // A trailing slash leaves an empty last part; without this step parent_path() below would give
    // the content folder itself, not the one holding it.
    if (!content.has_filename()) content = content.parent_path(); // "…/content/"
    if (!content.empty()) {
        const std::filesystem::path docs = content.parent_path() / "docs";
        for (const char* ext : {".html", ".md"}) {
            std::error_code ec;
            const std::filesystem::path file = docs / (std::string(name) + ext);
            if (std::filesystem::is_regular_file(file, ec)) {
                const std::filesystem::path absolute = std::filesystem::absolute(file, ec);
                if (!ec) return FileUrl(absolute.lexically_normal().string());
            }
        }
    }
    return std::string(EDGEFALL_HOMEPAGE) + "/" + std::string(name) + ".html";
}

// A key that was never stored is reported as null, which keeps it apart from a stored 0.
nlohmann::json SettingController::Report() {
    nlohmann::json out = nlohmann::json::object();
    for (std::string_view key :
         {BGM_ON, SFX_ON, VIBRATION, LOW_QUALITY, TIME_AWAY, std::string_view(TutorialController::PREF_KEY)})
        out[std::string(key)] =
            PlayerPrefs::HasKey(key) ? nlohmann::json(PlayerPrefs::GetInt(key)) : nlohmann::json();
    for (std::string_view key : {LANGUAGE, NUMBER_NOTATION})
        out[std::string(key)] =
            PlayerPrefs::HasKey(key) ? nlohmann::json(PlayerPrefs::GetString(key)) : nlohmann::json();
    // What the amounts are written in, stored or not.
    out["notationInForce"] = std::string(Notation::Name(Notation::Current()));
    return out;
}

void SettingController::ExportSave() {
    // Drops an import still waiting, so a later ConfirmImport does nothing.
    m_PendingImport.clear();
    DatabaseManager::Instance().Save(); // the line is the game as it is now
    const std::string line = SaveText::Encode(GameDatabase::Instance().SaveState());
    Toast::ShowWithLocalizationKey(Clipboard::SetText(line) ? "TOAST_EXPORT_DONE" : "TOAST_EXPORT_FAILED");
}

// Only prepares the import: the running game stays as it is until ConfirmImport. Failure in either
// decoding or summarising leaves the summary empty and also discards an earlier pending import.
void SettingController::ImportSave() {
    std::string why;
    auto block = SaveText::Decode(Clipboard::GetText(), &why);
    std::optional<SaveSummary> summary;
    if (block) summary = SummarizeSave(GameDatabase::Instance(), *block, &why);
    if (!summary) {
        CancelImport();
        Log::Warning("[SettingController][ImportSave] the clipboard holds no usable save: " + why);
        Toast::ShowWithLocalizationKey("TOAST_IMPORT_BAD");
        return;
    }
    m_PendingImport = std::move(*block);
    std::string text = Localize("SETTINGS_IMPORT_SUMMARY");
    auto put = [&text](std::string_view mark, const std::string& value) {
        // Replaces the first occurrence only; a translation without the mark is left as it is.
        if (const size_t at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), value);
    };
    put("{0}", std::to_string(summary->level));
    // Stage indexes count from zero, so 0 and 4 are shown as "1-5".
    put("{1}", std::to_string(summary->majorStageIdx + 1) + "-" + std::to_string(summary->minorStageIdx + 1));
    if (m_ImportSummary) m_ImportSummary->text = text;
    if (m_ImportWindow) m_ImportWindow->SetActive(true);
}

void SettingController::ConfirmImport() {
    // Nothing is pending after a cancel or an earlier confirm, so a repeated press ends here.
    if (m_PendingImport.empty()) return;
    // Taken out first, because CancelImport clears the pending bytes as it closes the window.
    std::vector<uint8_t> chosen = std::move(m_PendingImport);
    CancelImport();
    std::string why;
    if (!DatabaseManager::Instance().LoadImported(chosen, &why)) {
        Log::Error("[SettingController][ImportSave] the save was not loaded: " + why);
        Toast::ShowWithLocalizationKey("TOAST_IMPORT_FAILED");
        return;
    }
    // Reached only after a successful load, so a refused import never gets written by this save.
    DatabaseManager::Instance().Save();
    // Starts over from the first scene with the imported state; the name must equal SPLASH_SCENE
    // in scenes/Scenes.h.
    SceneManager::LoadScene("0.Splash");
}

void SettingController::CancelImport() {
    m_PendingImport.clear();
    if (m_ImportWindow) m_ImportWindow->SetActive(false);
}

} // namespace edgefall
