#include "scenes/KeyboardShortcuts.h"

#include "data/DatabaseManager.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "progression/LevelUpController.h"
#include "progression/LevelUpView.h"
#include "progression/UnlockView.h"
#include "progression/UnlockViewController.h"
#include "scenes/MainSceneRefs.h"
#include "scenes/Scenes.h"
#include "scenes/ScreenSetup.h"
#include "scenes/TutorialController.h"
#include "support/FreshGame.h"
#include "support/World.h"
#include "ui/View.h"

#include <gtest/gtest.h>

namespace edgefall {
namespace {

using testing::World;

class KeyboardShortcutsTest : public ::testing::Test {
  protected:
    KeyboardShortcutsTest() {
        testing::ResetGameState();
        scenes::RegisterGameScenes();
    }
    ~KeyboardShortcutsTest() override { testing::ResetGameState(); }
    void Start(bool tutorialSeen = true) {
        if (tutorialSeen) PlayerPrefs::SetInt(TutorialController::PREF_KEY, 1);
        world.Load("1.Main");
        world.Step(2);
        screens = One<scenes::MainScreens>();
        levelUp = One<LevelUpController>();
        unlock = One<UnlockViewController>();
        tutorial = One<TutorialController>();
        ASSERT_TRUE(screens && levelUp && unlock && tutorial);
    }
    template <class T> T* One() { return world.scene().FindObjectOfType<T>(true); }
    void Escape() {
        Input::KeyDown(Key::Escape);
        world.Step();
    }
    // The windows open now, top first as the player sees them.
    std::string Open() {
        std::string out;
        auto add = [&](bool open, const char* name) {
            if (open) out += std::string(out.empty() ? "" : " ") + name;
        };
        add(unlock->m_View->isShown(), "unlock");
        add(levelUp->m_LevelUpView->isShown(), "levelup");
        add(tutorial->isShown(), "tutorial");
        add(screens->open() >= 0, "screen");
        return out;
    }

    World world;
    scenes::MainScreens* screens = nullptr;
    LevelUpController* levelUp = nullptr;
    UnlockViewController* unlock = nullptr;
    TutorialController* tutorial = nullptr;
};

// Escape closes one thing a press, the window on top first, then the tab screen; on the bare main
// screen it does nothing and never quits.
TEST_F(KeyboardShortcutsTest, EscapeClosesTheTopWindowThenTheScreenAndNeverQuits) {
    Start();
    screens->Open(scenes::ScreenTabIndex("settings"));
    levelUp->ShowLevelUp(2);
    world.StepSeconds(3.f); // the level pops in, then its buttons
    unlock->ShowSwordUnlock(DatabaseManager::Instance().FindSwordDataAt(1).info);
    tutorial->Show(true);
    world.Step();
    EXPECT_EQ(Open(), "unlock levelup tutorial screen");
    const char* after[] = {"levelup tutorial screen", "tutorial screen", "screen", "", ""};
    for (const char* expected : after) {
        Escape();
        EXPECT_EQ(Open(), expected);
    }
    EXPECT_FALSE(Application::quitRequested());
}

// Escape on a level-up still popping in waits for its buttons: the rewards are never skipped.
TEST_F(KeyboardShortcutsTest, EscapeTakesALevelsRewardsOnlyOnceItsButtonsAreShown) {
    Start();
    levelUp->ShowLevelUp(2);
    world.Step();
    Escape();
    EXPECT_EQ(Open(), "levelup");
    world.StepSeconds(3.f);
    Escape();
    EXPECT_EQ(Open(), "");
}

// Each tab's screen closes with Escape.
TEST_F(KeyboardShortcutsTest, EscapeClosesEveryTabScreen) {
    Start();
    for (const char* name : {"forge", "armory", "shop", "book", "dungeon", "settings"}) {
        SCOPED_TRACE(name);
        screens->Open(scenes::ScreenTabIndex(name));
        world.Step();
        Escape();
        EXPECT_EQ(screens->open(), -1);
    }
}

// A window of another part of the game registers itself and is closed in its drawing order: a
// window over the tutorial goes first.
TEST_F(KeyboardShortcutsTest, ARegisteredWindowClosesInItsDrawingOrder) {
    Start(false);
    ASSERT_TRUE(tutorial->isShown());
    auto* keys = scenes::KeyboardShortcuts::Instance();
    ASSERT_NE(keys, nullptr);
    Transform* windows = tutorial->m_TutorialView->transform().parent();
    GameObject* go = world.Create("ResultWindow", windows);
    auto* result = go->AddComponent<View>();
    int closes = 0;
    keys->RegisterWindow(result, [&] {
        ++closes;
        result->Show(false);
    });
    world.Step();
    Escape();
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(result->isShown());
    EXPECT_TRUE(tutorial->isShown());
    Escape();
    EXPECT_FALSE(tutorial->isShown());
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(PlayerPrefs::GetInt(TutorialController::PREF_KEY, 0), 0); // closed, not read to the end
}

} // namespace
} // namespace edgefall
