/*
 * Takes a server address, user and password from the window or from storage, sets up the cloud
 * service with them and starts the login. Submit checks and stores what was typed, while
 * SignInWithStored skips the window; both end in Begin, which configures the service before it
 * calls the login controller. The outcome is not returned: Update watches the stored login state
 * and the main login button until one of them shows that the attempt is over. Address and user
 * live in the preferences, the password in the keyring.
 */
#include "scenes/SignInWindow.h"

#include "app/AnalyticsManager.h"
#include "app/LoginController.h"
#include "data/CloudServiceManager.h"
#include "data/WebDavCloudService.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Keyring.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Text.h"
#include "scenes/KeyboardShortcuts.h"
#include "ui/Localize.h"
#include "ui/TextField.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>

namespace edgefall {
namespace {

// A static inside a function is built at its first use, so the configurer can be set or asked for
// however early.
CloudConfigurer& Configurer() {
    static CloudConfigurer c;
    return c;
}

// Cuts white space at both ends and keeps it inside: " a b " becomes "a b". The casts are needed
// because isspace is undefined for negative char values.
std::string Trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return std::string(s);
}

// The length is tested first, as std::equal would otherwise read past the end of a shorter string.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), s.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

// Outlives the window: set through SignInAtStart, then used up by the next Start.
bool s_SignInAtStart = false;

bool LoggedIn() {
    return PlayerPrefs::GetInt(LoginController::PREF_KEY, 0) == 1;
}

} // namespace

bool IsCloudAddress(std::string_view address) {
    for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")})
        if (StartsWithNoCase(address, scheme)) {
            const std::string_view rest = address.substr(scheme.size());
            return !rest.empty() && rest.front() != '/' && std::none_of(rest.begin(), rest.end(), [](char c) {
                return std::isspace(static_cast<unsigned char>(c));
            });
        }
    return false;
}

// Without an address there is no password to look up, so the account comes back with at most a
// user. Otherwise a password in the keyring wins over the environment variable, and an empty
// variable counts as unset.
CloudAccount StoredCloudAccount() {
    CloudAccount a{PlayerPrefs::GetString(CLOUD_URL_KEY), PlayerPrefs::GetString(CLOUD_USER_KEY), {}};
    if (a.address.empty()) return a;
    if (auto kept = Keyring::Lookup(a.address, a.user)) {
        a.password = std::move(*kept);
    } else if (const char* env = std::getenv(CLOUD_PASSWORD_ENV); env && *env) {
        a.password = env;
        Keyring::KeepForSession(a.address, a.user, a.password);
    }
    return a;
}

// The password is left out on purpose of what is stored here; Submit hands it to the keyring.
void StoreCloudAccount(std::string_view address, std::string_view user) {
    PlayerPrefs::SetString(CLOUD_URL_KEY, address);
    PlayerPrefs::SetString(CLOUD_USER_KEY, user);
    PlayerPrefs::Save();
}

// An installed configurer takes over completely and is called even for an empty address. Otherwise
// the WebDAV service is made once, and later calls give the same one its new account.
void ConfigureCloudService(const CloudAccount& account) {
    if (Configurer()) {
        Configurer()(account);
        return;
    }
    if (account.address.empty()) return; // the offline service stays
    auto& manager = CloudServiceManager::Instance();
    WebDavCloudService* server = manager.webDav();
    if (!server) {
        auto made = std::make_unique<WebDavCloudService>();
        // The bare pointer is taken before the ownership moves to the manager, because the service
        // is still configured below.
        server = made.get();
        server->SetCrashReport([](std::string_view message, std::string_view value) {
            if (value.empty())
                AnalyticsManager::Instance().CrashLog(message);
            else
                AnalyticsManager::Instance().CrashLog(message, value);
        });
        manager.SetService(std::move(made));
    }
    server->Configure(account.address, account.user, account.password);
}

void SetCloudConfigurer(CloudConfigurer configurer) {
    Configurer() = std::move(configurer);
}

void SignInWindowController::Open() {
    if (!m_Window) return;
    m_Window->SetActive(true);
    const CloudAccount stored = StoredCloudAccount();
    if (m_Address) m_Address->SetValue(stored.address);
    if (m_User) m_User->SetValue(stored.user);
    if (m_Password) m_Password->SetValue(stored.password);
    if (m_Message) m_Message->text.clear();
    SetBusy(false);
    // The keyboard goes to the first field still to be filled in: address, then user, and the
    // password when both are known.
    TextField* first = stored.address.empty() ? m_Address : stored.user.empty() ? m_User : m_Password;
    if (first) first->Focus();
}

void SignInWindowController::Close() {
    if (m_Window) m_Window->SetActive(false); // the fields give the keyboard back as they hide
}

bool SignInWindowController::isOpen() const {
    return m_Window && m_Window->activeSelf();
}

// A press while a sign-in is running is ignored. Address and user are trimmed, the password is
// not, since a space may belong to it. The first check that fails shows its message, focuses its
// field and stores nothing.
void SignInWindowController::Submit() {
    if (m_Busy) return;
    CloudAccount a{Trimmed(m_Address ? m_Address->value() : ""), Trimmed(m_User ? m_User->value() : ""),
                   m_Password ? m_Password->value() : ""};
    if (!IsCloudAddress(a.address)) {
        ShowMessage("SIGNIN_BAD_ADDRESS");
        if (m_Address) m_Address->Focus();
        return;
    }
    if (a.user.empty()) {
        ShowMessage("SIGNIN_NO_USER");
        if (m_User) m_User->Focus();
        return;
    }
    if (m_Message) m_Message->text.clear();
    // Stored before the attempt, so after a failure the next Open fills the fields in again.
    StoreCloudAccount(a.address, a.user);
    // An empty password removes the one kept for this account instead of storing an empty one.
    if (a.password.empty())
        Keyring::Clear(a.address, a.user);
    else
        Keyring::Store(a.address, a.user, a.password);
    Begin(a);
}

void SignInWindowController::SignInWithStored() {
    const CloudAccount a = StoredCloudAccount();
    if (!IsCloudAddress(a.address)) {
        Log::Warning("Sign-in at start: no cloud server address is stored (--cloud-url)");
        return;
    }
    Begin(a);
}

void SignInWindowController::Begin(const CloudAccount& account) {
    ConfigureCloudService(account);
    if (!m_Login) return;
    // Noted before the login starts, so that Update can tell a new login from one that was already
    // there.
    m_WasLoggedIn = LoggedIn();
    SetBusy(true);
    m_Login->Login(); // answers on a later frame at the soonest
}

void SignInWindowController::SignInAtStart(bool value) {
    s_SignInAtStart = value;
}

void SignInWindowController::Start() {
    Handle<SignInWindowController> weak = this;
    if (auto* keys = scenes::KeyboardShortcuts::Instance())
        keys->RegisterWindow(m_View, [weak] {
            if (weak) weak->Close();
        });
    if (!s_SignInAtStart) return;
    // Cleared before signing in, so a window started later does not sign in again.
    s_SignInAtStart = false;
    SignInWithStored();
}

// An attempt ends in one of two ways. If the stored state went from logged out to logged in, the
// window closes. If the player was logged in already, that change cannot be seen, so the main
// button becoming clickable decides: the window closes when still logged in, and otherwise stays
// open for another try.
void SignInWindowController::Update() {
    if (!m_Busy) return;
    // The sign-in went through: the cloud copy loads on, the window has nothing more to do.
    if (LoggedIn() && !m_WasLoggedIn) {
        SetBusy(false);
        Close();
        return;
    }
    // The main screen's button is clickable again: the service answered (a failure, with its toast).
    if (m_Login && m_Login->m_LoginButton && m_Login->m_LoginButton->interactable) {
        SetBusy(false);
        if (LoggedIn()) Close();
    }
}

// Flag, button and label change together here, so set the flag through this method and not
// directly.
void SignInWindowController::SetBusy(bool busy) {
    m_Busy = busy;
    if (m_SignInButton) m_SignInButton->interactable = !busy;
    if (m_SignInLabel) m_SignInLabel->text = Localize(busy ? "SIGNIN_BUSY" : "SIGNIN_OK");
}

void SignInWindowController::ShowMessage(std::string_view key) {
    if (m_Message) m_Message->text = Localize(key);
}

} // namespace edgefall
