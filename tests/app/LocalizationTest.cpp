/*
 * Checks how the language is picked and how texts and pictures follow it. The fixture writes two
 * small JSON tables into a content folder of its own and points Resources there; Launch then sets
 * the device language and the stored LANGUAGE preference and rebuilds the manager singleton. An
 * existing manager keeps its language, so the order is always preferences first, then the reset,
 * then the first use. The component tests build a scene object and step the world so that the
 * component applies its text or sprite.
 */
#include "app/AnalyticsManager.h"
#include "app/LocalizationManager.h"
#include "app/LocalizedImage.h"
#include "app/LocalizedTMPText.h"
#include "app/LocalizedText.h"

#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Text.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace edgefall {
namespace {

namespace fs = std::filesystem;
using testing::World;

// A content folder with two small tables; `withEnglish` false leaves the English file out.
class LocalizationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A sibling of the world's data folder, named after it: data folder "x/abc" gives
        // "x/abc-content".
        m_Content = fs::path(world.dataDir()).parent_path() /
                    (fs::path(world.dataDir()).filename().string() + "-content");
        fs::create_directories(m_Content / "Localization");
        // EMPTY is present but blank, NUM is not a string, and ONLY_EN is absent from the Korean
        // table below; the tests rely on each of these differences.
        Write("localization_en", R"({"HELLO": "Hello", "EMPTY": "", "ONLY_EN": "en", "NUM": 5})");
        Write("localization_kr", R"({"HELLO": "안녕하세요", "EMPTY": ""})");
        Resources::SetContentRoot(m_Content.string());
        // A manager left from earlier in the process would still hold the texts of another content
        // root.
        LocalizationManager::ResetInstance();
    }
    void TearDown() override {
        // Dropped together with the content root, so that no later test meets texts from the
        // folder deleted below.
        LocalizationManager::ResetInstance();
        Resources::SetContentRoot({});
        Application::ResetSystemLanguage();
        fs::remove_all(m_Content);
    }
    void Write(const char* name, const char* json) {
        std::ofstream(m_Content / "Localization" / (std::string(name) + ".json")) << json;
    }
    // A fresh manager as the next launch would make it.
    LocalizationManager& Launch(SystemLanguage device, const char* stored) {
        Application::SetSystemLanguage(device);
        // A null pointer means that no setting exists, which differs from an empty stored text: on
        // a Korean device the first gives Korean texts, the second English ones.
        if (stored)
            PlayerPrefs::SetString("LANGUAGE", stored);
        else
            PlayerPrefs::DeleteKey("LANGUAGE");
        // The reset has to follow the two settings above, since the new manager takes its language
        // from them.
        LocalizationManager::ResetInstance();
        return LocalizationManager::Instance();
    }

    World world;
    fs::path m_Content;
};

TEST_F(LocalizationTest, LanguageComesFromTheSettingElseTheDevice) {
    const struct {
        SystemLanguage device;
        const char* stored;
        const char* hello;
        SystemLanguage reported;
    } cases[] = {
        {SystemLanguage::Korean, nullptr, "안녕하세요", SystemLanguage::Korean},
        {SystemLanguage::English, nullptr, "Hello", SystemLanguage::English},
        {SystemLanguage::Other, nullptr, "Hello", SystemLanguage::English},
        {SystemLanguage::Korean, "ENGLISH", "Hello", SystemLanguage::English},
        {SystemLanguage::English, "KOREAN", "안녕하세요", SystemLanguage::Korean},
        // Any other stored text: English texts, but the device's language is reported.
        {SystemLanguage::Korean, "KLINGON", "Hello", SystemLanguage::Korean},
        {SystemLanguage::Korean, "", "Hello", SystemLanguage::Korean},
    };
    for (const auto& c : cases) {
        auto& m = Launch(c.device, c.stored);
        const std::string* hello = m.LocalizedText("HELLO");
        // A missing key comes back as a null pointer, so this must stop the test before the text
        // is dereferenced.
        ASSERT_NE(hello, nullptr) << (c.stored ? c.stored : "(none)");
        EXPECT_EQ(*hello, c.hello) << (c.stored ? c.stored : "(none)");
        EXPECT_EQ(m.Language(), c.reported) << (c.stored ? c.stored : "(none)");
    }
}

TEST_F(LocalizationTest, TheChoiceHoldsForTheWholeRun) {
    auto& m = Launch(SystemLanguage::English, "ENGLISH");
    PlayerPrefs::SetString("LANGUAGE", "KOREAN"); // the settings screen only stores it
    // Still the same object with the same texts: the stored value counts only once a new manager
    // is made, as Launch does.
    EXPECT_EQ(&LocalizationManager::Instance(), &m);
    EXPECT_EQ(m.Text("HELLO"), "Hello");
}

TEST_F(LocalizationTest, MissingAndEmptyKeys) {
    auto& m = Launch(SystemLanguage::English, nullptr);
    Log::Capture capture;
    // A key with an empty value is a hit: the pointer is valid and nothing is logged. An absent
    // key gives null and an error.
    const std::string* empty = m.LocalizedText("EMPTY");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(*empty, "");
    EXPECT_EQ(capture.Count(Log::Level::Error), 0u);

    EXPECT_EQ(m.LocalizedText("NOPE"), nullptr);
    EXPECT_TRUE(capture.Contains(Log::Level::Error, "NOPE 에 해당하는 문자열 값 없음"));
    EXPECT_EQ(m.Text("NUM"), "5"); // a non-text member reads as its JSON text
}

TEST_F(LocalizationTest, MissingFileIsReportedOnceAndLookUpsGoQuiet) {
    fs::remove(m_Content / "Localization" / "localization_en.json");
    // Opened before Launch, because the missing file is reported while the manager is being made,
    // before any key is looked up.
    Log::Capture capture;
    auto& m = Launch(SystemLanguage::English, "ENGLISH");
    EXPECT_TRUE(capture.Contains(Log::Level::Error,
                                 "Invalid localization file is requested : Localization/localization_en"));
    std::ifstream crash(AnalyticsManager::Instance().crashPath());
    std::string line;
    // The report has to be the first line, so the crash file must hold nothing older when this
    // test starts.
    ASSERT_TRUE(std::getline(crash, line));
    EXPECT_NE(line.find("Invalid localization file is requested : Localization/localization_en"),
              std::string::npos);

    // From here on just the look-up counts. With no table loaded a miss returns null silently,
    // unlike the miss on NOPE in MissingAndEmptyKeys, where a table is loaded.
    capture.Clear();
    EXPECT_EQ(m.LocalizedText("HELLO"), nullptr);
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(LocalizationTest, Conversions) {
    EXPECT_EQ(LocalizationManager::ConvertStringToInt("KOREAN"), 1);
    // The match is exact, so lower-case "korean" falls back to 0 like unknown or empty text. The
    // way back is just as strict: 1 gives KOREAN, the other numbers tried give ENGLISH.
    for (const char* other : {"ENGLISH", "", "korean", "FRENCH"})
        EXPECT_EQ(LocalizationManager::ConvertStringToInt(other), 0) << other;
    EXPECT_EQ(LocalizationManager::ConvertIntToString(1), "KOREAN");
    for (int other : {0, 2, -1})
        EXPECT_EQ(LocalizationManager::ConvertIntToString(other), "ENGLISH") << other;
    // Called on the class and answered from the device language alone, so neither a stored setting
    // nor Launch is involved.
    Application::SetSystemLanguage(SystemLanguage::Korean);
    EXPECT_EQ(LocalizationManager::GetSystemLanguage(), "KOREAN");
    Application::SetSystemLanguage(SystemLanguage::Other);
    EXPECT_EQ(LocalizationManager::GetSystemLanguage(), "ENGLISH");
}

TEST_F(LocalizationTest, LocalizedTextShowsItsKeyAndKeepsTheOldTextOnAMiss) {
    Launch(SystemLanguage::English, nullptr);
    GameObject* go = world.Create("Label");
    auto* text = go->AddComponent<Text>();
    text->text = "from the scene";
    auto* localized = go->AddComponent<LocalizedText>();
    // The key has to be set before the step below, in which the component looks it up and replaces
    // the scene's text.
    localized->m_LocalizationKey = "HELLO";
    world.Step();
    EXPECT_EQ(text->text, "Hello");

    Log::Capture capture;
    // A miss changes neither the shown text nor the stored key. It is logged twice, once by the
    // manager's look-up and once by the component, in slightly different words.
    localized->SetTextWithKey("NOPE");
    EXPECT_EQ(text->text, "Hello");
    EXPECT_EQ(localized->m_LocalizationKey, "HELLO");
    EXPECT_TRUE(capture.Contains(Log::Level::Error, "NOPE 에 해당하는 문자열 값 없음"));
    EXPECT_TRUE(capture.Contains(Log::Level::Error, "NOPE에 해당하는 키 값이 LocalizationManager에 없음"));

    // An empty value is not a miss: it blanks the label and its key is taken over.
    localized->SetTextWithKey("EMPTY");
    EXPECT_EQ(text->text, "");
    EXPECT_EQ(localized->m_LocalizationKey, "EMPTY");
}

TEST_F(LocalizationTest, EmptyKeysLeaveTheScenesText) {
    Launch(SystemLanguage::English, nullptr);
    GameObject* a = world.Create("A");
    auto* ta = a->AddComponent<Text>();
    ta->text = "kept";
    // One component keeps its default key and the next gets an explicitly empty one; both must
    // leave the text alone. The third has a real key and proves that the step did apply texts.
    a->AddComponent<LocalizedText>();
    GameObject* b = world.Create("B");
    auto* tb = b->AddComponent<Text>();
    tb->text = "kept too";
    b->AddComponent<LocalizedTMPText>()->m_LocalizationKey = "";
    GameObject* c = world.Create("C");
    auto* tc = c->AddComponent<Text>();
    c->AddComponent<LocalizedTMPText>()->m_LocalizationKey = "ONLY_EN";
    world.Step();
    EXPECT_EQ(ta->text, "kept");
    EXPECT_EQ(tb->text, "kept too");
    EXPECT_EQ(tc->text, "en");
}

TEST_F(LocalizationTest, LocalizedImageFollowsTheReportedLanguage) {
    const struct {
        SystemLanguage device;
        const char* stored;
        const char* sprite;
    } cases[] = {
        {SystemLanguage::Korean, "ENGLISH", "art/en"},
        {SystemLanguage::Korean, "KLINGON", "art/kr"}, // English texts, Korean pictures
        {SystemLanguage::English, nullptr, "art/en"},
        {SystemLanguage::English, "KOREAN", "art/kr"},
    };
    for (const auto& c : cases) {
        Launch(c.device, c.stored);
        // Each case gets a new object, because the component picks its sprite when it first runs
        // and the language changes from case to case.
        GameObject* go = world.Create("Banner");
        auto* li = go->AddComponent<LocalizedImage>();
        li->englishSprite = "art/en";
        li->koreanSprite = "art/kr";
        world.Step();
        Image* image = go->GetComponent<Image>(); // added, since the object had none
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(li->image, image);
        EXPECT_EQ(image->sprite, c.sprite) << (c.stored ? c.stored : "(none)");
    }
}

} // namespace
} // namespace edgefall
