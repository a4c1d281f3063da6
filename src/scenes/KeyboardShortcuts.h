#pragma once
// Keys a desktop player (or one with a game controller) expects. Escape or B closes the window on
// top (level-up, unlock notice, tutorial, dungeon result, or any window registered here), else the
// open tab screen; on the bare main screen it does nothing (it never quits). Tab and Shift+Tab (the
// shoulder buttons) step through the bottom tabs, Space (X) taps the field while nothing covers it,
// and Start opens and closes the settings. Moving between buttons is the engine's FocusNavigator,
// which the scene gets here too.
#include "engine/Component.h"
#include "engine/Math.h"

#include <functional>
#include <vector>

namespace edgefall {

class View;

namespace scenes {

class MainScreens;
struct MainSceneRefs;

class KeyboardShortcuts final : public Component {
  public:
    // The scene's one (null, quietly, when it has none).
    static KeyboardShortcuts* Instance();

    MainScreens* m_Screens = nullptr; // set in the scene
    Vec2 m_FieldPoint;                // where Space taps: the battle field's middle

    // A window Escape can close: open while the view is shown; close does what the window's own
    // close button does. Of several open windows, the one drawn on top closes first.
    void RegisterWindow(View* view, std::function<void()> close);

    void Update() override;
    // What Escape does; false when there was nothing to close.
    bool Escape();
    // A registered window is open (the tabs and the field wait for it).
    bool windowOpen() const;
    // The next (or previous) tab's screen, wrapping, as a tap on that tab; false when a window
    // is open.
    bool StepTab(int by);
    // Start: the settings screen opens, or closes when it is the one open.
    bool ToggleSettings();

    void OnDisable() override;

  private:
    void TapField(bool down);
    void FocusOpenScreen();
    bool m_Tapping = false; // Space's press of the field is held
    struct Window {
        Handle<View> view;
        std::function<void()> close;
    };
    std::vector<Window> m_Windows;
};

// The shortcuts with the main scene's own windows registered; after the battle and the screens.
void BuildKeyboardShortcuts(MainSceneRefs& refs);

} // namespace scenes
} // namespace edgefall
