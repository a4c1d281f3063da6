#include "app/LoginController.h"

#include "data/CloudServiceManager.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"

namespace edgefall {

void LoginController::CheckLogin() {
    if (PlayerPrefs::GetInt(PREF_KEY, 0) == 1) CloudServiceManager::Instance().SignIn({}, {});
}

void LoginController::RefreshLoginButton() {
    ChangeButtonsToLoginState(PlayerPrefs::GetInt(PREF_KEY, 0) == 1);
}

void LoginController::ChangeButtonsToLoginState(bool isLoggedIn) {
    if (m_LoginButtonGO) m_LoginButtonGO->SetActive(!isLoggedIn);
    if (m_LogoutButtonGO) m_LogoutButtonGO->SetActive(isLoggedIn);
}

} // namespace edgefall
