// The whole game without a mouse: every tab, window and screen reached, used and closed with key
// events only (arrows, Enter, Tab, Escape, Space, and the controller's Start), as a player sees it.
#include "app/LoginController.h"
#include "battle/TouchController.h"
#include "core/TimeUtil.h"
#include "data/DatabaseManager.h"
#include "data/ForgeData.h"
#include "data/UserData.h"
#include "dungeon/DungeonController.h"
#include "dungeon/DungeonTicketButton.h"
#include "dungeon/MaxDamageDungeonController.h"
#include "dungeon/MaxDamageDungeonResultView.h"
#include "engine/Button.h"
#include "engine/FocusNavigator.h"
#include "engine/ListView.h"
#include "engine/Resources.h"
#include "engine/TabBar.h"
#include "engine/UIRect.h"
#include "engine/gfx/SdlRenderer.h"
#include "progression/LevelUpController.h"
#include "progression/LevelUpView.h"
#include "progression/ListViewIconForgeItemComponent.h"
#include "progression/UnlockView.h"
#include "progression/UnlockViewController.h"
#include "scenes/KeyboardShortcuts.h"
#include "scenes/Scenes.h"
#include "scenes/ScreenSetup.h"
#include "scenes/SignInWindow.h"
#include "scenes/TutorialController.h"
#include "support/FreshGame.h"
#include "support/VirtualPad.h"
#include "support/World.h"
#include "ui/BuyButton.h"
#include "ui/TextField.h"
#include "ui/View.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>

namespace edgefall {
namespace {

using testing::World;

class KeyboardPlayTest : public ::testing::Test {
  protected:
    KeyboardPlayTest() {
        testing::ResetGameState();
        TimeUtil::SetClock(
            [this] { return std::chrono::system_clock::time_point(std::chrono::milliseconds(m_NowMs)); });
        scenes::RegisterGameScenes();
    }
    ~KeyboardPlayTest() override {
        m_World.reset();
        testing::ResetGameState();
    }
    // A returning player of this level and gold on the main screen.
    void Start(int level = 12, int64_t gold = 1'000'000'000LL, gfx::Renderer* renderer = nullptr) {
        m_World = std::make_unique<World>(renderer);
        PlayerPrefs::SetInt(TutorialController::PREF_KEY, 1);
        auto& db = DatabaseManager::Instance();
        db.userData().level(level);
        db.userData().gold(BigInteger(gold));
        m_World->Load(scenes::MAIN_SCENE);
        m_World->Step(2);
        nav = FocusNavigator::Instance();
        screens = Find<scenes::MainScreens>();
        ASSERT_TRUE(nav && screens);
    }
    template <class T> T* Find() { return FindObjectOfType<T>(true); }
    void Play(float seconds) {
        const int frames = int(std::lround(seconds / World::STEP));
        for (int i = 0; i < frames; ++i) {
            m_World->Step();
            m_NowMs += int64_t(std::lround(World::STEP * 1000.f));
        }
    }
    void Press(Key key) {
        Input::KeyDown(key);
        Input::KeyUp(key);
        Play(World::STEP);
    }
    void ShiftTab() {
        Input::KeyDown(Key::Shift);
        Press(Key::Tab);
        Input::KeyUp(Key::Shift);
        Play(World::STEP);
    }
    static Vec2 Centre(const Component* c) { return c->transform().uiRect()->canvasBounds().center(); }
    static bool Inside(const Component* c, const Component* root) {
        for (const Transform* t = c ? &c->transform() : nullptr; t; t = t->parent())
            if (t == &root->transform()) return true;
        return false;
    }
    // The focus is on something inside root (the ring shown first if it is not).
    ::testing::AssertionResult FocusIn(const Component* root) {
        if (!nav->ringShown()) Press(Key::Down);
        if (Inside(nav->focused(), root)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "the focus is on " << (nav->focused() ? nav->focused()->gameObject().name() : "nothing")
               << ", not inside " << root->gameObject().name();
    }
    // Arrow keys, toward the target, until the focus is on it.
    ::testing::AssertionResult MoveTo(const Component* target) {
        if (!nav->ringShown()) Press(Key::Down);
        for (int step = 0; step < 40; ++step) {
            const Component* from = nav->focused();
            if (from == target) return ::testing::AssertionSuccess();
            if (!from) break;
            const Vec2 d = Centre(target) - Centre(from);
            const Key vertical = d.y > 0.f ? Key::Down : Key::Up, across = d.x > 0.f ? Key::Right : Key::Left;
            const bool upright = std::fabs(d.y) >= std::fabs(d.x);
            Press(upright ? vertical : across);
            if (nav->focused() == from) Press(upright ? across : vertical);
            if (nav->focused() == from) break;
        }
        return ::testing::AssertionFailure()
               << "stuck on " << (nav->focused() ? nav->focused()->gameObject().name() : "nothing")
               << " on the way to " << target->gameObject().name();
    }
    View* OpenView() {
        const int open = screens->open();
        return open >= 0 ? screens->m_Views[size_t(open)] : nullptr;
    }

    int64_t m_NowMs = 1'800'000'000'000LL;
    std::unique_ptr<World> m_World;
    FocusNavigator* nav = nullptr;
    scenes::MainScreens* screens = nullptr;
};

// Tab opens each tab's screen in turn (wrapping), Shift+Tab goes back, the arrows stay inside the
// screen open, Escape closes it; Start opens and closes the settings.
TEST_F(KeyboardPlayTest, TabWalksEveryTabScreenWithTheFocusInsideAndEscapeClosesIt) {
    Start();
    const int tabs = int(screens->m_TabBar->tabs.size());
    ASSERT_GE(tabs, 6);
    for (int i = 0; i < tabs; ++i) {
        Press(Key::Tab);
        ASSERT_EQ(screens->open(), i);
        View* view = OpenView();
        ASSERT_TRUE(view && view->isShown());
        SCOPED_TRACE(view->gameObject().name());
        EXPECT_TRUE(FocusIn(view));
        Press(Key::Down);
        Press(Key::Right);
        EXPECT_TRUE(FocusIn(view) || Inside(nav->focused(), screens->m_TabBar)) << "left the screen";
    }
    Press(Key::Tab);
    EXPECT_EQ(screens->open(), 0) << "wraps";
    ShiftTab();
    EXPECT_EQ(screens->open(), tabs - 1);
    Press(Key::PadLeftShoulder);
    EXPECT_EQ(screens->open(), tabs - 2);
    Press(Key::PadRightShoulder);
    EXPECT_EQ(screens->open(), tabs - 1);
    Press(Key::Escape);
    EXPECT_EQ(screens->open(), -1);

    const int settings = scenes::ScreenTabIndex("settings");
    Press(Key::PadStart);
    EXPECT_EQ(screens->open(), settings);
    Press(Key::PadStart);
    EXPECT_EQ(screens->open(), -1);
}

// In the forge a buy button is reached with the arrows and Enter buys a level; held, Enter buys
// on as a held finger does.
TEST_F(KeyboardPlayTest, EnterBuysAndAHeldEnterBuysOn) {
    Start();
    Press(Key::Tab);
    ASSERT_EQ(screens->open(), scenes::ScreenTabIndex("forge"));
    auto* list = OpenView()->gameObject().GetComponentInChildren<ListView>(true);
    ASSERT_NE(list, nullptr);
    auto* row = list->RowObjectAt(0)->GetComponent<ListViewIconForgeItemComponent>();
    ASSERT_TRUE(row && row->m_Button && row->m_Button->m_Button);
    ASSERT_TRUE(MoveTo(row->m_Button->m_Button));
    auto& forge = DatabaseManager::Instance().forgeData();
    const int level = forge.criticalPropLevel();
    const BigInteger gold = DatabaseManager::Instance().userData().gold();
    Press(Key::Enter);
    EXPECT_EQ(forge.criticalPropLevel(), level + 1);
    EXPECT_LT(DatabaseManager::Instance().userData().gold(), gold);

    Input::KeyDown(Key::Enter);
    Play(1.f);
    Input::KeyUp(Key::Enter);
    Play(0.1f);
    EXPECT_GT(forge.criticalPropLevel(), level + 10);
    const int after = forge.criticalPropLevel();
    Play(1.f);
    EXPECT_EQ(forge.criticalPropLevel(), after) << "let go, it stops";

    // Down the list to its last row, each scrolled into view on the way.
    const RectF shown = list->transform().uiRect()->canvasBounds();
    const size_t last = 7;
    const Component* lastInList = nullptr;
    for (int i = 0; i < 12; ++i) {
        Press(Key::Down);
        Play(World::STEP);                        // a move past the rows made waits a frame for the list
        if (!Inside(nav->focused(), list)) break; // on below the list, to the tab bar
        lastInList = nav->focused();
        const RectF r = lastInList->transform().uiRect()->canvasBounds();
        EXPECT_GE(r.y, shown.y - 0.5f);
        EXPECT_LE(r.bottom(), shown.bottom() + 0.5f);
    }
    GameObject* lastRow = list->RowObjectAt(last);
    ASSERT_NE(lastRow, nullptr);
    EXPECT_TRUE(Inside(lastInList, lastRow->GetComponent<ListViewIconForgeItemComponent>()));
    EXPECT_TRUE(Inside(nav->focused(), screens->m_TabBar));
}

// The level-up, unlock and tutorial windows take the focus while open, are used with Enter and
// closed with Escape (or B); then the focus is back where it was.
TEST_F(KeyboardPlayTest, WindowsTakeTheFocusAndGiveItBack) {
    Start();
    Press(Key::Down);
    ASSERT_TRUE(nav->ringShown());
    const Component* before = nav->focused();
    ASSERT_NE(before, nullptr);

    auto* levelUp = Find<LevelUpController>();
    levelUp->ShowLevelUp(13);
    Play(3.f); // the level pops in, then its buttons
    LevelUpView* lv = levelUp->m_LevelUpView;
    EXPECT_TRUE(FocusIn(lv));
    ASSERT_TRUE(MoveTo(lv->m_ConfirmButton));
    Press(Key::Enter);
    Play(1.f);
    EXPECT_FALSE(lv->isShown());
    EXPECT_EQ(nav->focused(), before);

    auto* unlock = Find<UnlockViewController>();
    unlock->ShowSwordUnlock(DatabaseManager::Instance().FindSwordDataAt(1).info);
    Play(1.f);
    EXPECT_TRUE(FocusIn(unlock->m_View));
    Press(Key::PadB);
    Play(1.f);
    EXPECT_FALSE(unlock->m_View->isShown());
    EXPECT_EQ(nav->focused(), before);

    auto* tutorial = Find<TutorialController>();
    tutorial->Show(true);
    Play(1.f);
    EXPECT_TRUE(FocusIn(tutorial->m_TutorialView));
    ASSERT_TRUE(MoveTo(tutorial->m_NextButton));
    const int page = tutorial->m_CurrTutorialIdx;
    Press(Key::Enter);
    EXPECT_EQ(tutorial->m_CurrTutorialIdx, page + 1);
    Press(Key::Escape);
    Play(1.f);
    EXPECT_FALSE(tutorial->isShown());
    EXPECT_EQ(nav->focused(), before);
}

// The settings screen: every button on it can be reached with the arrows; How to Play opens the
// tutorial over it, Escape closes that and then the screen.
TEST_F(KeyboardPlayTest, TheSettingsAreWalkedWithTheArrowsAndTheirWindowsClosedWithEscape) {
    Start();
    Press(Key::PadStart);
    View* view = OpenView();
    ASSERT_TRUE(view);
    ASSERT_EQ(screens->open(), scenes::ScreenTabIndex("settings"));
    int reached = 0;
    Button* howToPlay = nullptr;
    for (Button* b : view->gameObject().GetComponentsInChildren<Button>(false)) {
        if (!b->IsInteractable()) continue;
        SCOPED_TRACE(b->gameObject().name());
        EXPECT_TRUE(MoveTo(b));
        ++reached;
        if (b->gameObject().name() == "HowToPlay") howToPlay = b;
    }
    EXPECT_GE(reached, 6);
    ASSERT_NE(howToPlay, nullptr);
    ASSERT_TRUE(MoveTo(howToPlay));
    Press(Key::Enter);
    auto* tutorial = Find<TutorialController>();
    EXPECT_TRUE(tutorial->isShown());
    Press(Key::Escape);
    EXPECT_FALSE(tutorial->isShown());
    EXPECT_EQ(screens->open(), scenes::ScreenTabIndex("settings"));
    Press(Key::Escape);
    EXPECT_EQ(screens->open(), -1);
}

// The sign-in window is opened from its button with Enter; the first field has the keyboard, typed
// text stays there, Tab and Down move between the fields, Down from the last reaches the buttons,
// Escape closes it. The tabs wait while it is open.
TEST_F(KeyboardPlayTest, TheSignInWindowIsFilledAndClosedByKeys) {
    Start();
    auto* login = Find<LoginController>();
    auto* window = Find<SignInWindowController>();
    ASSERT_TRUE(login && login->m_LoginButton && window);
    ASSERT_TRUE(MoveTo(login->m_LoginButton));
    Press(Key::Enter);
    ASSERT_TRUE(window->isOpen());
    EXPECT_TRUE(FocusIn(window->m_View));
    EXPECT_EQ(Input::textFocus(), window->m_Address);
    Input::TextEntered("http://a b");
    Press(Key::Space); // typed, so it taps nothing
    Play(0.1f);
    EXPECT_EQ(nav->focused(), window->m_Address) << "typing never moves the focus";
    Press(Key::Tab);
    EXPECT_EQ(Input::textFocus(), window->m_User);
    EXPECT_EQ(nav->focused(), window->m_User);
    EXPECT_EQ(screens->open(), -1) << "Tab in a field is the field's";
    Press(Key::Down);
    EXPECT_EQ(Input::textFocus(), window->m_Password);
    Press(Key::Down);
    EXPECT_EQ(Input::textFocus(), nullptr);
    EXPECT_TRUE(FocusIn(window->m_View));
    EXPECT_NE(nav->focused(), window->m_Password);
    Press(Key::Tab);
    EXPECT_EQ(screens->open(), -1) << "no tab opens under the window";
    Press(Key::Escape);
    EXPECT_FALSE(window->isOpen());
}

// The dungeon: its tab by Tab, the entry by the arrows and Enter, the run, then the result window
// whose Escape takes the rewards and closes it.
TEST_F(KeyboardPlayTest, TheDungeonIsEnteredAndItsResultClosedByKeys) {
    Start();
    const int dungeonTab = scenes::ScreenTabIndex("dungeon");
    for (int i = 0; i <= dungeonTab; ++i)
        Press(Key::Tab);
    ASSERT_EQ(screens->open(), dungeonTab);
    auto* dungeon = Find<DungeonController>();
    Button* enter = dungeon->m_ButtonMaxDamage->m_Button;
    ASSERT_TRUE(MoveTo(enter));
    Press(Key::Enter);
    Play(4.5f); // the fade into the dungeon
    auto* maxDamage = Find<MaxDamageDungeonController>();
    ASSERT_TRUE(maxDamage->isPlaying());
    for (int i = 0; i < 60; ++i) { // Space strikes on the field as a tap does
        Input::KeyDown(Key::Space);
        Play(0.25f);
        Input::KeyUp(Key::Space);
        Play(0.25f);
    }
    Play(2.f);
    ASSERT_FALSE(maxDamage->isPlaying());
    MaxDamageDungeonResultView* result = maxDamage->m_ResultView;
    ASSERT_TRUE(result->isShown());
    Play(3.f); // its parts pop in
    EXPECT_TRUE(FocusIn(result));
    const BigInteger gold = DatabaseManager::Instance().userData().gold();
    Press(Key::Escape);
    EXPECT_FALSE(result->isShown());
    Play(5.f);
    EXPECT_GT(DatabaseManager::Instance().userData().gold(), gold);
    EXPECT_FALSE(dungeon->inDungeon());
}

// Space is a finger on the field while nothing covers it: held, it stays down; over an open screen
// or window it does nothing.
TEST_F(KeyboardPlayTest, SpaceTapsTheFieldOnlyWhenNothingCoversIt) {
    Start();
    auto* touch = Find<TouchController>();
    ASSERT_NE(touch, nullptr);
    Input::KeyDown(Key::Space);
    Play(0.2f);
    EXPECT_TRUE(touch->m_IsPressing);
    Input::KeyUp(Key::Space);
    Play(0.1f);
    EXPECT_FALSE(touch->m_IsPressing);
    EXPECT_FALSE(nav->ringShown()) << "a key's tap is no pointer use, and shows no ring";

    Press(Key::Tab);
    Input::KeyDown(Key::PadX);
    Play(0.2f);
    EXPECT_FALSE(touch->m_IsPressing) << "a screen is open";
    Input::KeyUp(Key::PadX);
    Press(Key::Escape);
    Find<TutorialController>()->Show(true);
    Play(0.5f);
    Input::KeyDown(Key::Space);
    Play(0.2f);
    EXPECT_FALSE(touch->m_IsPressing) << "a window is open";
    Input::KeyUp(Key::Space);
    Play(0.1f);
}

// A controller plugged into the game's own window: Start opens the settings with the focus in
// them, the d-pad moves it there, B closes them.
TEST_F(KeyboardPlayTest, AControllerPluggedIntoTheWindowOpensAndClosesTheSettings) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1"); // the offscreen window has no focus
    gfx::SdlRendererOptions o;
    o.assetsRoot = Resources::AssetsRoot();
    auto window = gfx::CreateSdlRenderer(o);
    if (!window) GTEST_SKIP() << "no window here";
    Start(12, 1'000'000'000LL, window.get());
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            window->PollEvents(m_World->engine());
            Play(World::STEP);
        }
    };
    SDL_VirtualJoystickDesc desc = edgefall::testing::VirtualPadDesc();
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) GTEST_SKIP() << "no virtual controller: " << SDL_GetError();
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    ASSERT_NE(pad, nullptr);
    frames(2);
    auto button = [&](SDL_GameControllerButton b) {
        SDL_JoystickSetVirtualButton(pad, b, 1);
        frames(1);
        SDL_JoystickSetVirtualButton(pad, b, 0);
        frames(2);
    };
    button(SDL_CONTROLLER_BUTTON_START);
    EXPECT_EQ(screens->open(), scenes::ScreenTabIndex("settings"));
    button(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    button(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_TRUE(nav->ringShown());
    EXPECT_TRUE(Inside(nav->focused(), OpenView()));
    button(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(screens->open(), -1);
    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(index);
    frames(2);
    m_World.reset(); // before its window
}

} // namespace
} // namespace edgefall
