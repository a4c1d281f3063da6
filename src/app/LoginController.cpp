/*
 * Keeps the sign-in buttons and the stored flag in step with the cloud service. Login chains two
 * steps that answer through callbacks, the sign-in and then the cloud load, and goes to the splash
 * scene once the second succeeds; each outcome makes the button clickable again if the controller
 * still exists.
 */
#include "app/LoginController.h"

#include "data/CloudServiceManager.h"
#include "data/DatabaseManager.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/SceneManager.h"

namespace edgefall {

void LoginController::CheckLogin() {
    // Empty callbacks keep this quiet: no notice from here, and a failure leaves the flag set, so
    // the next start tries again.
    if (PlayerPrefs::GetInt(PREF_KEY, 0) == 1) CloudServiceManager::Instance().SignIn({}, {});
}

void LoginController::RefreshLoginButton() {
    ChangeButtonsToLoginState(PlayerPrefs::GetInt(PREF_KEY, 0) == 1);
}

void LoginController::ChangeButtonsToLoginState(bool isLoggedIn) {
    if (m_LoginButtonGO) m_LoginButtonGO->SetActive(!isLoggedIn);
    if (m_LogoutButtonGO) m_LogoutButtonGO->SetActive(isLoggedIn);
}

void LoginController::Login() {
    if (m_LoginButton) m_LoginButton->interactable = false;
    // The service answers on a later frame; this scene may be gone by then.
    Handle<LoginController> weak = this;
    auto clickable = [weak] {
        if (weak && weak->m_LoginButton) weak->m_LoginButton->interactable = true;
    };
    auto& cloud = CloudServiceManager::Instance();
    cloud.SignIn(
        [weak, clickable] {
            CloudServiceManager::Instance().ShowNotice("TOAST_LOGIN_SUCCESS");
            // Stored before the cloud load, so a failed load still leaves the player marked as
            // signed in.
            PlayerPrefs::SetInt(PREF_KEY, 1);
            if (weak) weak->ChangeButtonsToLoginState(true);
            DatabaseManager::Instance().LoadFromCloud(
                [clickable] {
                    SceneManager::LoadScene(SPLASH_SCENE);
                    clickable();
                },
                clickable);
        },
        [clickable] {
            CloudServiceManager::Instance().ShowNotice("TOAST_LOGIN_FAILED");
            clickable();
        });
}

void LoginController::Logout() {
    CloudServiceManager::Instance().SignOut();
    // With the flag left at 1, the next CheckLogin would sign the player in again.
    PlayerPrefs::SetInt(PREF_KEY, 0);
    CloudServiceManager::Instance().ShowNotice("TOAST_LOGOUT");
    ChangeButtonsToLoginState(false);
}

} // namespace edgefall
