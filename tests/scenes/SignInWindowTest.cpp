/*
 * Drives the sign-in window of the main scene with simulated taps, typed text and keys, then reads
 * the outcome from the window, the stored preferences and two recorders. One recorder is a cloud
 * service that holds its callbacks until the test answers; the other replaces the configuring step
 * and keeps each account handed to it. Preferences, keyring entries and the environment password
 * have to be in place before the scene loads or the window opens. The last test leaves the window
 * out and checks how an account selects the cloud service in use.
 */
#include "scenes/SignInWindow.h"

#include "app/LoginController.h"
#include "core/BigInteger.h"
#include "data/CloudServiceManager.h"
#include "data/DatabaseManager.h"
#include "data/GameDatabase.h"
#include "data/UserData.h"
#include "data/WebDavCloudService.h"
#include "engine/Button.h"
#include "engine/FileSystem.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Keyring.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Text.h"
#include "engine/UIRect.h"
#include "scenes/MainSceneRefs.h"
#include "scenes/Scenes.h"
#include "support/FreshGame.h"
#include "support/World.h"
#include "ui/Localize.h"
#include "ui/TextField.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace edgefall {
namespace {

// The ASCII head matters: the tests search for "tiger", which would still be found if the Korean
// part were written in escaped form. The hyphen before 77 also ends the last hex escape, which
// would otherwise take in the digits.
constexpr const char* PASSWORD = "tiger-\xed\x98\xb8\xeb\x9e\x91\xec\x9d\xb4-77"; // tiger-호랑이-77

// Answers when the test says, as a server does a few frames later.
class PendingCloud final : public ICloudService {
  public:
    // Empty until SignIn is called, so a null signedIn tells a test that nobody has asked to sign
    // in.
    Callback signedIn, failed;
    int loads = 0;
    // While unset, LoadFromCloud reports failure, though the attempt is still counted in loads.
    std::optional<std::vector<uint8_t>> cloudCopy;
    void Initialize() override {}
    void SignIn(Callback success, Callback failure) override {
        signedIn = std::move(success);
        failed = std::move(failure);
    }
    void SignOut() override {}
    void PostToLeaderBoard(std::string_view, int32_t) override {}
    void ShowLeaderboard() override {}
    void SaveToCloud(std::span<const uint8_t>) override {}
    // Unlike SignIn, this answers inside the call, so a successful sign-in and the load it starts
    // need only one Answer.
    void LoadFromCloud(LoadedCallback success, Callback failure) override {
        ++loads;
        if (cloudCopy && success)
            success(*cloudCopy);
        else if (failure)
            failure();
    }
    // Both callbacks are cleared before the chosen one runs: a callback that signs in again can
    // store a new pair without losing it, and a second Answer without a new SignIn does nothing.
    void Answer(bool ok) {
        auto cb = ok ? std::move(signedIn) : std::move(failed);
        signedIn = failed = nullptr;
        if (cb) cb();
    }
};

class SignInWindowTest : public ::testing::Test {
  protected:
    // The manager owns the service, so m_Cloud is a borrowed pointer, valid until the destructor
    // replaces the service. The configurer only records the account; the pending service therefore
    // stays in use and receives the sign-in that follows.
    SignInWindowTest() {
        testing::ResetGameState();
        Keyring::Reset();
        Keyring::SetDesktopEnabled(false); // never the developer's own keyring
        PlayerPrefs::SetInt("ALREADY_WATCH_TUTORIAL", 1);
        auto cloud = std::make_unique<PendingCloud>();
        m_Cloud = cloud.get();
        CloudServiceManager::Instance().SetService(std::move(cloud));
        SetCloudConfigurer([this](const CloudAccount& a) { configured.push_back(a); });
        scenes::RegisterGameScenes();
    }
    // The configurer goes first because it captures this fixture. The start flag, keyring and
    // environment variable outlive the fixture and would otherwise carry an account into the next
    // test.
    ~SignInWindowTest() override {
        SetCloudConfigurer(nullptr);
        SignInWindowController::SignInAtStart(false);
        CloudServiceManager::Instance().SetService(nullptr);
        Keyring::Reset();
        Keyring::SetDesktopEnabled(true);
        unsetenv(CLOUD_PASSWORD_ENV);
        testing::ResetGameState();
    }
    // A failed ASSERT returns from this helper only, so callers wrap it in ASSERT_NO_FATAL_FAILURE
    // to avoid going on with a null window.
    void Start() {
        world.Load("1.Main");
        world.Step(2);
        window = world.scene().FindObjectOfType<SignInWindowController>();
        ASSERT_NE(window, nullptr);
    }
    // Press and release are given separate frames, at the centre of the element's bounds on the
    // canvas.
    void Tap(GameObject* go) {
        const Vec2 at = go->transform().uiRect()->canvasBounds().center();
        Input::PointerDown(at);
        world.Step();
        Input::PointerUp(at);
        world.Step();
    }
    // Text goes through the input queue to whichever field has the focus, hence the tap and the
    // check before it.
    void Type(TextField* field, std::string_view text) {
        Tap(&field->gameObject());
        ASSERT_TRUE(field->focused());
        Input::TextEntered(text);
        world.Step();
    }
    Button* MainSignIn() { return window->m_Login->m_LoginButton; }
    bool LoggedIn() { return PlayerPrefs::GetInt(LoginController::PREF_KEY, 0) == 1; }

    testing::World world;
    PendingCloud* m_Cloud = nullptr;
    SignInWindowController* window = nullptr;
    std::vector<CloudAccount> configured;
};

TEST_F(SignInWindowTest, TheFormChecksTheAddressWaitsBusyKeepsTheWindowOnFailureAndClosesOnSuccess) {
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_FALSE(window->isOpen());
    Tap(&MainSignIn()->gameObject());
    ASSERT_TRUE(window->isOpen());
    EXPECT_TRUE(window->m_Address->focused()); // nothing stored: the address first
    EXPECT_EQ(m_Cloud->signedIn, nullptr);     // opening signs nobody in

    // In turn: no scheme, a scheme that is not accepted, no host, and a space where the host
    // should begin. Each must stop the form before it configures or stores anything.
    for (const char* bad : {"dav.example.com", "ftp://dav.example.com", "https://", "https:// x"}) {
        window->m_Address->SetValue(bad);
        window->m_User->SetValue("kim");
        Tap(&window->m_SignInButton->gameObject());
        EXPECT_EQ(window->m_Message->text, Localize("SIGNIN_BAD_ADDRESS")) << bad;
        EXPECT_TRUE(configured.empty()) << bad;
        EXPECT_FALSE(PlayerPrefs::HasKey(CLOUD_URL_KEY)) << bad;
    }
    window->m_Address->SetValue("");
    window->m_User->SetValue("");
    // The outer spaces must be trimmed, while the upper-case scheme is accepted and kept as typed.
    Type(window->m_Address, "  HTTPS://dav.example.com/remote.php ");
    Type(window->m_User, "\xea\xb9\x80\xec\xb2\xa0\xec\x88\x98"); // 김철수
    Type(window->m_Password, PASSWORD);
    EXPECT_EQ(window->m_Password->m_Text->text.find("tiger"), std::string::npos);
    Input::KeyDown(Key::Enter); // Enter in the password field signs in
    world.Step();

    ASSERT_EQ(configured.size(), 1u);
    EXPECT_EQ(configured[0].address, "HTTPS://dav.example.com/remote.php");
    EXPECT_EQ(configured[0].user, "\xea\xb9\x80\xec\xb2\xa0\xec\x88\x98");
    EXPECT_EQ(configured[0].password, PASSWORD);
    EXPECT_EQ(PlayerPrefs::GetString(CLOUD_URL_KEY), "HTTPS://dav.example.com/remote.php");
    EXPECT_EQ(PlayerPrefs::GetString(CLOUD_USER_KEY), "\xea\xb9\x80\xec\xb2\xa0\xec\x88\x98");
    // The service has not answered yet, so the window stays in its waiting state for as long as
    // the test needs.
    EXPECT_TRUE(window->busy());
    EXPECT_FALSE(window->m_SignInButton->interactable);
    EXPECT_EQ(window->m_SignInLabel->text, Localize("SIGNIN_BUSY"));
    Tap(&window->m_SignInButton->gameObject()); // a second press while waiting does nothing
    EXPECT_EQ(configured.size(), 1u);

    m_Cloud->Answer(false);
    world.Step();
    EXPECT_TRUE(window->isOpen());
    EXPECT_FALSE(window->busy());
    EXPECT_TRUE(window->m_SignInButton->interactable);
    EXPECT_EQ(window->m_SignInLabel->text, Localize("SIGNIN_OK"));
    EXPECT_FALSE(LoggedIn());

    // The fields survive the failure: a second press submits them without retyping and configures
    // the account again, making two records.
    Tap(&window->m_SignInButton->gameObject());
    ASSERT_EQ(configured.size(), 2u);
    m_Cloud->Answer(true);
    world.Step();
    EXPECT_TRUE(LoggedIn());
    EXPECT_FALSE(window->isOpen());
    EXPECT_EQ(Input::textFocus(), nullptr); // the keyboard is given back with the window
    // No cloudCopy is set here, so this one load fails; the player is logged in and the window
    // closed all the same.
    EXPECT_EQ(m_Cloud->loads, 1);
}

// The keyring entry is found by address and user together. With the whole account filled in, the
// focus starts on the password instead of the address. Escape and the Cancel button are both tried
// as ways out.
TEST_F(SignInWindowTest, OpeningAgainFillsTheStoredAccountAndCancelSignsNobodyIn) {
    PlayerPrefs::SetString(CLOUD_URL_KEY, "https://dav.example.com");
    PlayerPrefs::SetString(CLOUD_USER_KEY, "kim");
    Keyring::Store("https://dav.example.com", "kim", PASSWORD);
    ASSERT_NO_FATAL_FAILURE(Start());
    window->Open();
    EXPECT_EQ(window->m_Address->value(), "https://dav.example.com");
    EXPECT_EQ(window->m_User->value(), "kim");
    EXPECT_EQ(window->m_Password->value(), PASSWORD);
    EXPECT_TRUE(window->m_Password->focused());
    Input::KeyDown(Key::Escape);
    world.Step(2);
    EXPECT_FALSE(window->isOpen());
    window->Open();
    world.Step();
    Tap(&window->m_Window->transform().Find("Panel/Cancel")->gameObject());
    EXPECT_FALSE(window->isOpen());
    EXPECT_TRUE(configured.empty());
    EXPECT_EQ(m_Cloud->signedIn, nullptr);
}

TEST_F(SignInWindowTest, SignInAtStartUsesTheStoredAccountAndTheEnvironmentsPassword) {
    PlayerPrefs::SetString(CLOUD_URL_KEY, "https://dav.example.com");
    PlayerPrefs::SetString(CLOUD_USER_KEY, "kim");
    setenv(CLOUD_PASSWORD_ENV, PASSWORD, 1);
    // Set before Start, since loading the main scene is what acts on it.
    SignInWindowController::SignInAtStart(true);
    // The snapshot is taken with 4242 gold, then the local amount drops to 1. Reading 4242 after
    // the sign-in can therefore only come from the loaded copy.
    DatabaseManager::Instance().userData().gold(BigInteger(4242));
    m_Cloud->cloudCopy = GameDatabase::Instance().SaveState();
    DatabaseManager::Instance().userData().gold(BigInteger(1));
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_EQ(configured.size(), 1u);
    EXPECT_EQ(configured[0].password, PASSWORD);
    EXPECT_FALSE(window->isOpen()); // pressed, not shown
    ASSERT_NE(m_Cloud->signedIn, nullptr);
    m_Cloud->Answer(true);
    world.Step(3);
    EXPECT_TRUE(LoggedIn());
    EXPECT_EQ(m_Cloud->loads, 1);
    EXPECT_EQ(DatabaseManager::Instance().userData().gold(),
              BigInteger(4242)); // the cloud copy, as the button loads it
    world.Step(30);              // through the splash to the main screen again: pressed once only
    EXPECT_NE(world.scene().FindObjectOfType<SignInWindowController>(), nullptr);
    EXPECT_EQ(configured.size(), 1u);
}

TEST_F(SignInWindowTest, ThePasswordIsInNoFileAndNoLogLine) {
    Log::Capture log;
    // The log file lies in the data folder, so the scan below reads it along with the saves.
    Log::SetFile(world.dataDir() + "/edgefall.log");
    ASSERT_NO_FATAL_FAILURE(Start());
    window->Open();
    window->m_Address->SetValue("https://dav.example.com");
    window->m_User->SetValue("kim");
    window->m_Password->SetValue(PASSWORD);
    window->Submit();
    m_Cloud->Answer(true);
    world.Step(3);
    // Both stores are written out before the scan, so that anything they hold in memory would show
    // up in the files.
    DatabaseManager::Instance().Save();
    PlayerPrefs::Save();
    Log::SetFile("");
    for (const auto& line : log.lines())
        EXPECT_EQ(line.text.find("tiger"), std::string::npos) << line.text;
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(world.dataDir())) {
        if (!entry.is_regular_file()) continue;
        ++files;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(bytes.find("tiger"), std::string::npos) << entry.path();
    }
    // Guards against a scan that passes because it found nothing to read; the stored user below
    // likewise shows that the account really was saved.
    EXPECT_GT(files, 1); // the settings and the save at least
    EXPECT_EQ(PlayerPrefs::GetString(CLOUD_USER_KEY), "kim");
}

// Uses no fixture, so accounts reach the real configuring code. An empty address must leave the
// current service object in place.
TEST(CloudConfiguration, AnAddressMakesTheServersServiceTheOneInUseAndNoneKeepsTheOfflineOne) {
    auto& manager = CloudServiceManager::Instance();
    manager.SetService(nullptr);
    ICloudService* offline = &manager.service();
    ConfigureCloudService({});
    EXPECT_EQ(&manager.service(), offline);

    ConfigureCloudService({"https://dav.example.com/", "kim", PASSWORD});
    auto* server = dynamic_cast<WebDavCloudService*>(&manager.service());
    ASSERT_NE(server, nullptr);
    // The trailing slash of the given address is dropped.
    EXPECT_EQ(server->address(), "https://dav.example.com");
    EXPECT_EQ(server->user(), "kim");
    ConfigureCloudService({"https://other.example.com", "lee", PASSWORD}); // the same service, told again
    // The same object takes the new address, so a pointer to the service stays valid across a
    // change of account.
    EXPECT_EQ(&manager.service(), server);
    EXPECT_EQ(server->address(), "https://other.example.com");
    manager.SetService(nullptr);
}

} // namespace
} // namespace edgefall
