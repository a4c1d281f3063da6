#pragma once
// The settings screen: music, effects, vibration and low quality switches, the language (applied at
// the next launch), the number notation (applied at once to every amount shown), progress while
// away, the version, and the terms and privacy pages. Every choice is stored at once
// and applied at once; at creation the stored choices go through the switches' change events, so
// they are in force before the main scene's start steps.
#include "core/NumberNotation.h"
#include "engine/Component.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace edgefall {

class GameObject;
class Image;
class MultipleToggleSwitch;
class Text;
class ToggleSwitch;
class View;

class SettingController final : public Component {
  public:
    static constexpr std::string_view BGM_ON = "BGM_ON";
    static constexpr std::string_view SFX_ON = "SFX_ON";
    static constexpr std::string_view VIBRATION = "VIBRATION";
    static constexpr std::string_view LOW_QUALITY = "LOW_QUALITY";
    static constexpr std::string_view LANGUAGE = "LANGUAGE";
    // "letters", "scientific", "engineering" or "korean" (Notation::Name).
    static constexpr std::string_view NUMBER_NOTATION = "NUMBER_NOTATION";
    // 1 = the game goes on while it is closed; read by the time away.
    static constexpr std::string_view TIME_AWAY = "TIME_AWAY";
    static constexpr int LOW_QUALITY_WIDTH = 600;
    static constexpr int HIGH_QUALITY_WIDTH = 1080;

    // Set in the scene.
    View* m_View = nullptr;
    ToggleSwitch* m_BGMToggle = nullptr;
    ToggleSwitch* m_SFXToggle = nullptr;
    ToggleSwitch* m_VibrationToggle = nullptr;
    ToggleSwitch* m_LowQualityToggle = nullptr;
    MultipleToggleSwitch* m_LanguageToggle = nullptr;
    // One choice per notation, in Notation::ALL order; the chosen one's back is lit.
    std::array<Image*, Notation::ALL.size()> m_NotationChoices{};
    ToggleSwitch* m_TimeAwayToggle = nullptr;
    Text* m_Version = nullptr;
    GameObject* m_ImportWindow = nullptr; // asks before an imported save replaces the game
    Text* m_ImportSummary = nullptr;
    std::string termOfServiceURL;
    std::string privacyPolicyURL;

    void Awake() override; // loads the stored choices into the switches

    void ShowView(bool value);
    void ActiveBGM(bool value);
    void ActiveSFX(bool value);
    void ActiveVibration(bool value);
    void ActiveLowGraphic(bool value);
    void ActiveLanguage(int value);
    // Stored, and when it differs from the one in force, in force at once with "NOTATION_CHANGED".
    void ActiveNotation(NumberNotation value);
    void ActiveTimeAway(bool value);
    void ShowTermOfService();
    void ShowPrivacyPolicy();
    // The save as one line of text on the clipboard, with a toast.
    void ExportSave();
    // The clipboard's save: checked, then the window shows its level and stage and asks.
    void ImportSave();
    // The window's answer: the game is kept aside, the save loaded, and the game restarts from the
    // splash; or the window closes and nothing changes.
    void ConfirmImport();
    void CancelImport();
    bool importPending() const { return !m_PendingImport.empty(); }

    // width x trunc(height / width x targetWidth) of the current drawing size. The window stays as
    // the player set it: a desktop is not forced to full screen.
    static void SetScreenResolution(int targetWidth);
    // The game's version, from the build.
    static std::string_view versionString();
    // The page to open for a document ("terms", "privacy"): the copy installed beside the game as a
    // file:// address when there is one (it opens offline), else the address on the project's site.
    static std::string DocumentURL(std::string_view name);
    // Each stored setting as it is stored (null when absent), for the run report.
    static nlohmann::json Report();
    // A stored switch: on only when it holds exactly 1; absent is on.
    static bool StoredOn(std::string_view key);
    // The stored notation; absent (or unreadable, logged) the Korean units for a game in Korean,
    // else the letters.
    static NumberNotation StoredNotation();
    // Puts a notation in force and, when it changes, tells every number on screen.
    static void ApplyNotation(NumberNotation value);

  private:
    void ShowNotation(NumberNotation value);

    std::vector<uint8_t> m_PendingImport;
};

} // namespace edgefall
