#pragma once
// The main scene's own start-up (frame rate, tutorial for a new player, login buttons, the screen
// asked for at start, a save that cannot be written told), the save when the application goes
// to the background, and a save every minute of play so a crash loses at most that minute.
#include "engine/Component.h"

namespace edgefall {

class TutorialController;
class LoginController;
class LevelUpController;
class UnlockViewController;
class StageController;

namespace scenes {
class MainScreens;
}

class MainSceneController final : public Component {
  public:
    static constexpr int TARGET_FRAME_RATE = 60;
    static constexpr float SAVE_PROBLEM_REMINDER = 60.f; // seconds between two reminders
    static constexpr float AUTOSAVE_INTERVAL = 60.f;     // game seconds of play between two saves

    TutorialController* m_TutorialController = nullptr; // set in the scene
    LoginController* m_LoginController = nullptr;       // set in the scene
    // What SetScreenAtStart can open; set in the scene.
    scenes::MainScreens* m_Screens = nullptr;
    LevelUpController* m_LevelUpController = nullptr;
    UnlockViewController* m_UnlockViewController = nullptr;
    // Whose fades hold the autosave back; found in the scene at start when not set.
    StageController* m_StageController = nullptr;

    void Start() override;                         // before its first frame
    void Update() override;                        // the screen asked for, once everything has started
    void LateUpdate() override;                    // the autosave, once the frame's play is done
    void OnApplicationPause(bool paused) override; // paused: saves; resumed: nothing
    int autosaves() const { return m_Autosaves; }  // the minute's saves tried so far

  private:
    void OpenScreenAtStart();
    bool m_ScreenPending = false;
    int m_Autosaves = 0;
    double m_SinceAutosave = 0.0; // game seconds; a float would drift over hours of frames
};

} // namespace edgefall
