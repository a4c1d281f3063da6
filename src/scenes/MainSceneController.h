#pragma once
// The main scene's own start-up (frame rate, tutorial for a new player, login buttons) and the
// save when the application goes to the background.
#include "engine/Component.h"

namespace edgefall {

class TutorialController;
class LoginController;

class MainSceneController final : public Component {
  public:
    static constexpr int TARGET_FRAME_RATE = 60;

    TutorialController* m_TutorialController = nullptr; // set in the scene
    LoginController* m_LoginController = nullptr;       // set in the scene

    void Start() override;                         // before its first frame
    void OnApplicationPause(bool paused) override; // paused: saves; resumed: nothing
};

} // namespace edgefall
