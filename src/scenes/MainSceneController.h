#pragma once
// The main scene's own start-up (frame rate, tutorial for a new player, login buttons, the screen
// asked for at start, a save that cannot be written told) and the save when the application goes
// to the background.
#include "engine/Component.h"

namespace edgefall {

class TutorialController;
class LoginController;
class LevelUpController;
class UnlockViewController;

namespace scenes {
class MainScreens;
}

class MainSceneController final : public Component {
  public:
    static constexpr int TARGET_FRAME_RATE = 60;
    static constexpr float SAVE_PROBLEM_REMINDER = 60.f; // seconds between two reminders

    TutorialController* m_TutorialController = nullptr; // set in the scene
    LoginController* m_LoginController = nullptr;       // set in the scene
    // What SetScreenAtStart can open; set in the scene.
    scenes::MainScreens* m_Screens = nullptr;
    LevelUpController* m_LevelUpController = nullptr;
    UnlockViewController* m_UnlockViewController = nullptr;

    void Start() override;                         // before its first frame
    void Update() override;                        // the screen asked for, once everything has started
    void OnApplicationPause(bool paused) override; // paused: saves; resumed: nothing

  private:
    void OpenScreenAtStart();
    bool m_ScreenPending = false;
};

} // namespace edgefall
