#pragma once
// Keys a desktop player expects. Escape closes the window on top (level-up, unlock notice,
// tutorial, or any window registered here), else the open tab screen; on the bare main screen it
// does nothing (it never quits).
#include "engine/Component.h"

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

    // A window Escape can close: open while the view is shown; close does what the window's own
    // close button does. Of several open windows, the one drawn on top closes first.
    void RegisterWindow(View* view, std::function<void()> close);

    void Update() override;
    // What Escape does; false when there was nothing to close.
    bool Escape();

  private:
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
