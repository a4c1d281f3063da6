#pragma once
// The sign-in window: server address, user name and password, Cancel and Sign In. Signing in
// stores the address and user name as settings and the password in the keyring, points the cloud
// service at the server and presses the main screen's sign-in (LoginController::Login); the
// server's answer closes the window or leaves it open with the failure toast.
#include "engine/Component.h"

#include <functional>
#include <string>
#include <string_view>

namespace edgefall {

class Button;
class GameObject;
class LoginController;
class Text;
class TextField;
class View;

struct CloudAccount {
    std::string address;
    std::string user;
    std::string password;
};

// Stored settings of the cloud account (the password never is one).
inline constexpr const char* CLOUD_URL_KEY = "CLOUD_URL";
inline constexpr const char* CLOUD_USER_KEY = "CLOUD_USER";
// Where a headless run's password comes from (never the command line).
inline constexpr const char* CLOUD_PASSWORD_ENV = "EDGEFALL_CLOUD_PASSWORD";

// Only web addresses: http:// or https:// with something after it.
bool IsCloudAddress(std::string_view address);
// The stored account, its password from the keyring or else from EDGEFALL_CLOUD_PASSWORD.
CloudAccount StoredCloudAccount();
void StoreCloudAccount(std::string_view address, std::string_view user);
// The one place the cloud service is pointed at a server: an account with an address makes the
// server's service the one in use; none keeps the offline one. Tests swap the configurer.
void ConfigureCloudService(const CloudAccount& account);
using CloudConfigurer = std::function<void(const CloudAccount&)>;
void SetCloudConfigurer(CloudConfigurer configurer); // empty: the real one

class SignInWindowController final : public Component {
  public:
    GameObject* m_Window = nullptr; // set in the scene
    View* m_View = nullptr;         // Escape closes it, as the other windows
    TextField* m_Address = nullptr;
    TextField* m_User = nullptr;
    TextField* m_Password = nullptr;
    Button* m_SignInButton = nullptr;
    Text* m_SignInLabel = nullptr;
    Text* m_Message = nullptr; // what is wrong with the form
    LoginController* m_Login = nullptr;

    // With the stored address and user (and the keyring's password) filled in.
    void Open();
    void Close();
    bool isOpen() const;
    // The Sign In button: checks the form, stores it, configures the service, signs in.
    void Submit();
    // The sign-in at start (--sign-in): the stored account, no window.
    void SignInWithStored();
    bool busy() const { return m_Busy; }
    // --sign-in: the next main screen signs in with the stored account as it starts, once.
    static void SignInAtStart(bool value);

    void Start() override;
    void Update() override;

  private:
    void Begin(const CloudAccount& account);
    void SetBusy(bool busy);
    void ShowMessage(std::string_view key);
    bool m_Busy = false;
    bool m_WasLoggedIn = false;
};

} // namespace edgefall

namespace edgefall::scenes {
struct MainSceneRefs;
// The window, hidden, on the window canvas; the main screen's Sign In button opens it.
void BuildSignInWindow(MainSceneRefs& refs);
} // namespace edgefall::scenes
