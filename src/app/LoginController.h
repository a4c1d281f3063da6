#pragma once
// The sign-in and sign-out buttons of the main screen. Only the start-up part lives here for now:
// the silent sign-in and showing the right button; the buttons' own actions come with the cloud
// screens.
#include "engine/Component.h"

namespace edgefall {

class Button;

class LoginController final : public Component {
  public:
    static constexpr const char* PREF_KEY = "LOGGED_IN";

    GameObject* m_LoginButtonGO = nullptr;  // set in the scene
    GameObject* m_LogoutButtonGO = nullptr; // set in the scene
    Button* m_LoginButton = nullptr;        // set in the scene

    // Start-up: signs in again, silently, when the player was signed in.
    static void CheckLogin();
    void RefreshLoginButton();
    void ChangeButtonsToLoginState(bool isLoggedIn);
};

} // namespace edgefall
