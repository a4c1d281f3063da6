#include "scenes/MainSceneController.h"

#include "app/LoginController.h"
#include "data/DatabaseManager.h"
#include "engine/Application.h"
#include "engine/PlayerPrefs.h"
#include "scenes/TutorialController.h"

namespace edgefall {

void MainSceneController::Start() {
    Application::SetTargetFrameRate(TARGET_FRAME_RATE);
    if (PlayerPrefs::GetInt(TutorialController::PREF_KEY, 0) != 1 && m_TutorialController)
        m_TutorialController->Show(true);
    if (m_LoginController) m_LoginController->RefreshLoginButton();
}

void MainSceneController::OnApplicationPause(bool paused) {
    if (paused) DatabaseManager::Instance().Save();
}

} // namespace edgefall
