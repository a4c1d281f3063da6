#pragma once
// The sign-in and sign-out buttons of the main screen: the silent sign-in at start-up, showing the
// right button, and what the two buttons do.
#include "engine/Component.h"

namespace edgefall {

class Button;

class LoginController final : public Component {
  public:
    static constexpr const char* PREF_KEY = "LOGGED_IN";
    static constexpr const char* SPLASH_SCENE = "0.Splash";

    GameObject* m_LoginButtonGO = nullptr;  // set in the scene
    GameObject* m_LogoutButtonGO = nullptr; // set in the scene
    Button* m_LoginButton = nullptr;        // set in the scene

    // Start-up: signs in again, silently, when the player was signed in.
    static void CheckLogin();
    void RefreshLoginButton();
    void ChangeButtonsToLoginState(bool isLoggedIn);
    // Signs in; on success the cloud copy, when there is one, replaces the game and the start-up
    // runs again on it. The button stays unclickable until the service has answered.
    void Login();
    void Logout();
};

} // namespace edgefall
