#include "scenes/Scenes.h"

#include "app/LocalizationManager.h"
#include "app/SoundManager.h"
#include "core/StaticParams.h"
#include "engine/Application.h"
#include "engine/Canvas.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/Text.h"
#include "engine/UIRect.h"
#include "scenes/RunReport.h"
#include "scenes/ScreenSetup.h"
#include "scenes/SettingController.h"
#include "scenes/TutorialController.h"
#include "support/FreshGame.h"
#include "support/World.h"
#include "ui/MultipleToggleSwitch.h"
#include "ui/ToggleSwitch.h"
#include "ui/View.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace edgefall {
namespace {

using testing::World;

class SettingsTest : public ::testing::Test {
  protected:
    SettingsTest() {
        testing::ResetGameState();
        scenes::RegisterGameScenes();
        PlayerPrefs::SetInt("ALREADY_WATCH_TUTORIAL", 1); // the tutorial would cover the screen
    }
    ~SettingsTest() override {
        Application::SetUrlOpener({});
        testing::ResetGameState();
    }
    // A launch: the language is chosen again, as a new process chooses it.
    void Launch() {
        LocalizationManager::ResetInstance();
        world.Load("1.Main");
        world.Step(2);
        settings = world.scene().FindObjectOfType<SettingController>();
        ASSERT_NE(settings, nullptr);
    }
    void OpenScreen() {
        auto* screens = world.scene().FindObjectOfType<scenes::MainScreens>();
        ASSERT_NE(screens, nullptr);
        screens->Open(scenes::ScreenTabIndex("settings"));
        world.Step();
        ASSERT_TRUE(settings->m_View->isShown());
    }
    // A tap through the pointer queue on an element of the screen.
    void Tap(Component* c) {
        ASSERT_NE(c, nullptr);
        const Vec2 at = c->gameObject().GetComponent<UIRect>()->canvasBounds().center();
        Input::PointerDown(at);
        world.Step();
        Input::PointerUp(at);
        world.Step();
    }
    SoundManager* Sound() { return world.scene().FindObjectOfType<SoundManager>(true); }

    World world;
    SettingController* settings = nullptr;
};

// Nothing stored: music, effects and vibration on, low quality on (quality 0 at width 600), the
// language of the device; the choices stored as applied, and the version shown.
TEST_F(SettingsTest, FirstLaunchTurnsEverythingOnAtLowQualityInTheDeviceLanguage) {
    const struct {
        SystemLanguage device;
        int value;
        const char* stored;
    } cases[] = {{SystemLanguage::English, 0, "ENGLISH"},
                 {SystemLanguage::Korean, 1, "KOREAN"},
                 {SystemLanguage::Other, 0, "ENGLISH"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("ALREADY_WATCH_TUTORIAL", 1);
        Screen::Reset();
        Application::SetQualityLevel(1);
        Application::SetSystemLanguage(c.device);
        Launch();
        for (ToggleSwitch* t : {settings->m_BGMToggle, settings->m_SFXToggle, settings->m_VibrationToggle,
                                settings->m_LowQualityToggle}) {
            ASSERT_NE(t, nullptr);
            EXPECT_TRUE(t->isOn());
        }
        for (std::string_view key : {SettingController::BGM_ON, SettingController::SFX_ON,
                                     SettingController::VIBRATION, SettingController::LOW_QUALITY})
            EXPECT_EQ(PlayerPrefs::GetInt(key, -1), 1) << key;
        EXPECT_TRUE(StaticParams::GetValue(StaticParams::VIBRATION, false));
        EXPECT_TRUE(StaticParams::GetValue(StaticParams::LOW_QUALITY, false));
        EXPECT_EQ(Application::qualityLevel(), 0);
        EXPECT_EQ(Screen::width(), 600);
        EXPECT_EQ(Screen::height(), 1066); // from the 720 x 1280 a new engine draws at
        EXPECT_EQ(settings->m_LanguageToggle->currVal(), c.value);
        EXPECT_EQ(PlayerPrefs::GetString("LANGUAGE"), c.stored);
        ASSERT_NE(settings->m_Version, nullptr);
        const std::string version(SettingController::versionString());
        EXPECT_FALSE(version.empty());
        EXPECT_EQ(settings->m_Version->text,
                  (c.value == 1 ? "버전 " : "Version ") + version); // the device language's texts
    }
}

// Effects off by a tap: stored 0, the effect channels muted and the music left alone; still off,
// and muted, after a restart.
TEST_F(SettingsTest, EffectsOffMutesOnlyTheEffectsAndSurvivesARestart) {
    Launch();
    OpenScreen();
    Tap(settings->m_SFXToggle);
    EXPECT_FALSE(settings->m_SFXToggle->isOn());
    EXPECT_EQ(PlayerPrefs::GetInt("SFX_ON", -1), 0);
    auto check = [this] {
        SoundManager* sound = Sound();
        ASSERT_NE(sound, nullptr);
        for (const SoundSource* s : {&sound->m_PlayerSoundSource, &sound->m_PlayerImpactedSoundSource,
                                     &sound->m_MinionImpactedSoundSource, &sound->m_EnemySoundSource,
                                     &sound->m_EnemyImpactedSoundSource, &sound->m_EtcSFXSource})
            EXPECT_EQ(s->volume, 0.f);
        EXPECT_FLOAT_EQ(sound->m_BGMSoundSource.volume, SoundManager::m_MaxBGMVolume);
        EXPECT_TRUE(settings->m_BGMToggle->isOn());
    };
    check();
    PlayerPrefs::Unload(); // the next launch reads the file
    Launch();
    EXPECT_FALSE(settings->m_SFXToggle->isOn());
    EXPECT_EQ(PlayerPrefs::GetInt("SFX_ON", -1), 0);
    check();
}

// Only exactly 1 is on: a stored 2 shows off, mutes the music and is stored back as 0.
TEST_F(SettingsTest, AStoredSwitchOtherThanOneCountsAsOffAndIsStoredAsZero) {
    PlayerPrefs::SetInt("BGM_ON", 2);
    PlayerPrefs::SetInt("VIBRATION", -1);
    Launch();
    EXPECT_FALSE(settings->m_BGMToggle->isOn());
    EXPECT_EQ(PlayerPrefs::GetInt("BGM_ON", -1), 0);
    EXPECT_EQ(Sound()->m_BGMSoundSource.volume, 0.f);
    EXPECT_FALSE(settings->m_VibrationToggle->isOn());
    EXPECT_EQ(PlayerPrefs::GetInt("VIBRATION", -1), 0);
    EXPECT_FALSE(StaticParams::GetValue(StaticParams::VIBRATION, true));
    EXPECT_TRUE(settings->m_SFXToggle->isOn());
}

// The drawing size keeps the screen's proportions in whole pixels; the quality level follows.
TEST_F(SettingsTest, LowQualitySetsWidthAndQualityKeepingTheProportions) {
    Launch();
    const struct {
        int width, height;
        bool low;
        int expectedWidth, expectedHeight, quality;
    } cases[] = {
        {1080, 2340, false, 1080, 2340, 1}, {1080, 2340, true, 600, 1300, 0},
        {600, 1300, false, 1080, 2340, 1},  {1080, 1920, true, 600, 1066, 0},
        {720, 786, true, 600, 655, 0}, // 786 / 720 x 600 in floating point is a hair under 655
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + (c.low ? " low" : " high"));
        Screen::SetResolution(c.width, c.height);
        settings->m_LowQualityToggle->SetIsOn(c.low);
        EXPECT_EQ(Screen::width(), c.expectedWidth);
        EXPECT_EQ(Screen::height(), c.expectedHeight);
        EXPECT_EQ(Application::qualityLevel(), c.quality);
        EXPECT_EQ(PlayerPrefs::GetInt("LOW_QUALITY", -1), c.low ? 1 : 0);
        EXPECT_EQ(StaticParams::GetValue(StaticParams::LOW_QUALITY, !c.low), c.low);
    }
}

// Choosing Korean stores it; the texts stay English in this run and are Korean from the next.
TEST_F(SettingsTest, KoreanIsStoredAndAppliesAtTheNextLaunch) {
    Launch();
    OpenScreen();
    Text* title = nullptr;
    for (Text* t : settings->m_View->gameObject().GetComponentsInChildren<Text>())
        if (t->gameObject().name() == "Title" &&
            t->gameObject().transform().parent()->gameObject().name() == "Header")
            title = t;
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text, "Settings");
    Tap(settings->m_LanguageToggle);
    EXPECT_EQ(settings->m_LanguageToggle->currVal(), 1);
    EXPECT_EQ(PlayerPrefs::GetString("LANGUAGE"), "KOREAN");
    world.Step(2);
    EXPECT_EQ(title->text, "Settings");
    Launch();
    EXPECT_EQ(settings->m_LanguageToggle->currVal(), 1);
    EXPECT_EQ(LocalizationManager::Instance().Text("SETTINGS_TITLE"), "설정");
    EXPECT_EQ(settings->m_Version->text, "버전 " + std::string(SettingController::versionString()));
}

// How to Play opens the tutorial over the screen, at its first page.
TEST_F(SettingsTest, HowToPlayOpensTheTutorialOverTheScreen) {
    Launch();
    OpenScreen();
    auto* tutorial = world.scene().FindObjectOfType<TutorialController>(true);
    ASSERT_NE(tutorial, nullptr);
    ASSERT_FALSE(tutorial->isShown());
    Transform* button = settings->m_View->transform().Find("Body/HowToPlay");
    ASSERT_NE(button, nullptr);
    Tap(button->gameObject().GetComponent<UIRect>());
    EXPECT_TRUE(tutorial->isShown());
    EXPECT_EQ(tutorial->m_PageText->text, "1 / " + std::to_string(tutorial->m_Contents.size()));
    EXPECT_TRUE(settings->m_View->isShown());
}

// The two pages open the copies beside the game as file:// addresses, one argument each; the
// opener takes local addresses of existing regular files only.
TEST_F(SettingsTest, TermsAndPrivacyOpenTheLocalPagesAndOnlyRealFilesAreOpened) {
    std::vector<std::string> opened;
    Application::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    Launch();
    settings->ShowTermOfService();
    settings->ShowPrivacyPolicy();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].rfind("file:///", 0), 0u) << opened[0];
    EXPECT_NE(opened[0].find("/docs/terms."), std::string::npos) << opened[0];
    EXPECT_NE(opened[1].find("/docs/privacy."), std::string::npos) << opened[1];

    const std::filesystem::path dir = std::filesystem::path(world.dataDir()) / "a folder#1";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "page.html") << "<p>terms</p>";
    std::ofstream(dir / "run.sh") << "echo hi";
    const std::string folder = "file://" + world.dataDir() + "/a%20folder%231";
    const struct {
        std::string url;
        bool opens;
    } cases[] = {
        {folder + "/page.html", true},
        {"file://localhost" + world.dataDir() + "/a%20folder%231/page.html", true},
        {folder + "/missing.html", false},
        {folder + "/run.sh", false},              // a file, but not a page
        {folder, false},                          // a folder
        {"file:///dev/null", false},              // a device
        {"file://elsewhere/etc/hostname", false}, // another host
        {"file://relative/page.html", false},     // not a path from the root
        {folder + "/page.html%00.txt", false},    // a NUL in the name
        {folder + "/page.html%2", false},         // a broken escape
        {"https://edgefall.github.io/terms.html", true},
        {"javascript:alert(1)", false},
    };
    for (const auto& c : cases) {
        opened.clear();
        EXPECT_EQ(Application::OpenURL(c.url), c.opens) << c.url;
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.url;
    }
}

// Without a copy beside the game the pages are the project's site.
TEST_F(SettingsTest, WithoutLocalPagesTheSiteIsOpened) {
    const std::filesystem::path root = std::filesystem::path(world.dataDir()) / "share" / "content";
    std::filesystem::create_directories(root);
    Resources::SetContentRoot(root.string());
    const std::string terms = SettingController::DocumentURL("terms");
    Resources::SetContentRoot("");
    EXPECT_EQ(terms.rfind("https://", 0), 0u) << terms;
    EXPECT_TRUE(terms.ends_with("/terms.html")) << terms;
}

// The run report lists each stored setting, absent ones as null.
TEST_F(SettingsTest, ReportListsTheStoredSettings) {
    PlayerPrefs::SetInt("SFX_ON", 0);
    PlayerPrefs::SetString("LANGUAGE", "KOREAN");
    Launch();
    PlayerPrefs::DeleteKey("ALREADY_WATCH_TUTORIAL");
    const nlohmann::json report = scenes::RunReport(scenes::RunTimeline{})["settings"];
    EXPECT_EQ(report["BGM_ON"], 1);
    EXPECT_EQ(report["SFX_ON"], 0);
    EXPECT_EQ(report["VIBRATION"], 1);
    EXPECT_EQ(report["LOW_QUALITY"], 1);
    EXPECT_EQ(report["LANGUAGE"], "KOREAN");
    EXPECT_TRUE(report["ALREADY_WATCH_TUTORIAL"].is_null());
}

} // namespace
} // namespace edgefall
