// The save carried through the clipboard from the settings screen, in the running game.
#include "scenes/Scenes.h"

#include "data/DatabaseManager.h"
#include "data/Entities.h"
#include "data/GameDatabase.h"
#include "data/SaveText.h"
#include "engine/Clipboard.h"
#include "engine/FileSystem.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Text.h"
#include "engine/UIRect.h"
#include "scenes/SettingController.h"
#include "support/FreshGame.h"
#include "support/World.h"
#include "ui/Localize.h"
#include "ui/Toast.h"
#include "ui/View.h"

#include <gtest/gtest.h>

namespace edgefall {
namespace {

using testing::World;

// Drives the settings screen by pointer taps and checks what export, import, confirm and cancel do
// to the user entity, the clipboard, the toast and the files on disk. Each test puts a text on the
// clipboard, taps ImportSave, and then looks at the import window and the game state. The fixture
// switches to its own clipboard before it first sets a text, and switches back only after emptying
// it. The tests tell games apart by the user's level, so each sets its levels before it exports or
// takes a snapshot.
class SaveTextSettingsTest : public ::testing::Test {
  protected:
    SaveTextSettingsTest() {
        testing::ResetGameState();
        scenes::RegisterGameScenes();
        Clipboard::UseOwnClipboard(true);
        Clipboard::SetText("");
        // Set before the scene loads, so that the first-launch tutorial does not open and take the
        // taps.
        PlayerPrefs::SetInt("ALREADY_WATCH_TUTORIAL", 1);
        world.Load("1.Main");
        world.Step(2);
        settings = world.scene().FindObjectOfType<SettingController>();
    }
    ~SaveTextSettingsTest() override {
        Clipboard::SetText("");
        Clipboard::UseOwnClipboard(false);
        testing::ResetGameState();
    }
    // The name is a path below Body, so "ImportWindow/Panel/Confirm" reaches a button inside the
    // window. The view is shown and stepped once before the bounds are read, and press and release
    // fall in separate frames.
    void TapButton(const char* name) {
        Transform* button = settings->m_View->transform().Find(std::string("Body/") + name);
        ASSERT_NE(button, nullptr) << name;
        settings->m_View->Show(true);
        world.Step();
        const Vec2 at = button->gameObject().GetComponent<UIRect>()->canvasBounds().center();
        Input::PointerDown(at);
        world.Step();
        Input::PointerUp(at);
        world.Step();
    }
    std::string ToastText() { return Toast::Instance() ? Toast::Instance()->message() : std::string(); }
    static E_User User() { return E_User::GetEntity(0); }
    // The game as saved, less the play clock, which runs on while a window is open.
    static std::vector<uint8_t> StateBesidesPlayTime() {
        const double played = User().f_playTime();
        // Zeroed only while the state is written and then put back, so two snapshots taken some
        // frames apart are equal unless something else changed.
        User().f_playTime(0.0);
        std::vector<uint8_t> state = GameDatabase::Instance().SaveState();
        User().f_playTime(played);
        return state;
    }

    World world;
    SettingController* settings = nullptr;
};

// Export, play on, then import the line: the window tells the imported level and asks; Import
// loads it, keeps the game before aside and restarts from the splash.
TEST_F(SaveTextSettingsTest, ExportThenImportBringsTheExportedGameBack) {
    ASSERT_NE(settings, nullptr);
    User().f_level(4);
    TapButton("ExportSave");
    EXPECT_EQ(ToastText(), Localize("TOAST_EXPORT_DONE"));
    const std::string line = Clipboard::GetText();
    const auto exported = SaveText::Decode(line);
    ASSERT_TRUE(exported.has_value());

    User().f_level(9);                          // played on
    Clipboard::SetText("\n  " + line + "\r\n"); // as a paste from elsewhere brings it
    TapButton("ImportSave");
    ASSERT_TRUE(settings->m_ImportWindow->activeSelf());
    // The game now stands at level 9, so a 4 in the summary points to the exported save and not to
    // the running game.
    EXPECT_NE(settings->m_ImportSummary->text.find('4'), std::string::npos)
        << settings->m_ImportSummary->text;
    EXPECT_EQ(User().f_level(), 9); // nothing loaded yet

    TapButton("ImportWindow/Panel/Confirm");
    EXPECT_EQ(User().f_level(), 4);
    // The entity and the user data are two ways to read the level, and both must show the import:
    // 4 exported, 9 played on, 4 again.
    EXPECT_EQ(DatabaseManager::Instance().userData().level(), 4);
    const auto kept =
        FileSystem::ReadWholeFile(DatabaseManager::Instance().SaveFilePath() + ".before-import-1");
    ASSERT_TRUE(kept.has_value());
    std::string why;
    // The file kept aside must itself pass as a valid state, not merely exist.
    EXPECT_TRUE(GameDatabase::IsValidState(*kept, &why)) << why;
    world.Step(2);
    EXPECT_EQ(SceneManager::activeScene()->name(), "0.Splash");
}

TEST_F(SaveTextSettingsTest, CancelLeavesTheGameAsItWas) {
    ASSERT_NE(settings, nullptr);
    User().f_level(2);
    // Encoded directly instead of through the export button. The clipboard holds level 2 while the
    // game moves on to 7, so an import that went through would show in the comparison below.
    Clipboard::SetText(SaveText::Encode(GameDatabase::Instance().SaveState()));
    User().f_level(7);
    const std::vector<uint8_t> before = StateBesidesPlayTime();
    TapButton("ImportSave");
    ASSERT_TRUE(settings->m_ImportWindow->activeSelf());
    TapButton("ImportWindow/Panel/Cancel");
    EXPECT_FALSE(settings->m_ImportWindow->activeSelf());
    EXPECT_FALSE(settings->importPending());
    EXPECT_EQ(StateBesidesPlayTime(), before);
    // The game is copied aside on Confirm, so a cancelled import leaves no such file.
    EXPECT_FALSE(FileSystem::Exists(DatabaseManager::Instance().SaveFilePath() + ".before-import-1"));
    EXPECT_EQ(SceneManager::activeScene()->name(), "1.Main");
}

TEST_F(SaveTextSettingsTest, AClipboardWithoutASaveChangesNothing) {
    ASSERT_NE(settings, nullptr);
    User().f_level(6);
    // Taken once before the loop, so a change made by any of the texts would also fail the passes
    // after it.
    const std::vector<uint8_t> before = StateBesidesPlayTime();
    // The last text has colon-separated fields but is refused with the same toast as plain words.
    for (const char* text : {"", "hello", "EDGEFALL1:AAAA:00000000"}) {
        SCOPED_TRACE(text);
        Clipboard::SetText(text);
        TapButton("ImportSave");
        EXPECT_EQ(ToastText(), Localize("TOAST_IMPORT_BAD"));
        EXPECT_FALSE(settings->importPending());
        EXPECT_FALSE(settings->m_ImportWindow->activeSelf());
        EXPECT_EQ(StateBesidesPlayTime(), before);
    }
    EXPECT_FALSE(FileSystem::Exists(DatabaseManager::Instance().SaveFilePath() + ".before-import-1"));
    EXPECT_EQ(SceneManager::activeScene()->name(), "1.Main");
}

} // namespace
} // namespace edgefall
