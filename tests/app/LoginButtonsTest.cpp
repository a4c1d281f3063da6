/*
 * Drives sign-in and sign-out against a scripted games service and checks what the player is told,
 * which button shows, what is stored and whose game state survives. A successful sign-in goes on
 * to load the cloud copy; a copy that exists replaces the state and brings the splash scene back,
 * otherwise the game carries on. CloudServiceManager owns the service while the fixture keeps a
 * raw pointer to script it. The service calls back before returning, so most results can be
 * checked right after Login, while scene loads are checked after a world step.
 */
#include "app/LoginController.h"

#include "core/BigInteger.h"
#include "data/CloudServiceManager.h"
#include "data/DatabaseManager.h"
#include "data/GameDatabase.h"
#include "data/UserData.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "support/FreshGame.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace edgefall {
namespace {

// A service whose sign-in works or not, and whose cloud copy is the block given (or none).
class ScriptedCloud final : public ICloudService {
  public:
    bool signInWorks = true;
    std::optional<std::vector<uint8_t>> cloudCopy;
    int signOuts = 0;
    void Initialize() override {}
    void SignIn(Callback success, Callback failure) override {
        // Calls back at once and at most once. Either callback may be empty, so each is tested
        // before the call.
        if (signInWorks && success) success();
        if (!signInWorks && failure) failure();
    }
    void SignOut() override { ++signOuts; }
    void PostToLeaderBoard(std::string_view, int32_t) override {}
    void ShowLeaderboard() override {}
    void SaveToCloud(std::span<const uint8_t>) override {}
    void LoadFromCloud(LoadedCallback success, Callback failed) override {
        // An empty block counts as no copy, just like an unset one; both end in the failure
        // callback.
        if (cloudCopy && !cloudCopy->empty() && success) {
            success(*cloudCopy);
        } else if (failed) {
            failed();
        }
    }
};

class LoginButtonsTest : public ::testing::Test {
  protected:
    LoginButtonsTest() {
        testing::ResetGameState();
        auto cloud = std::make_unique<ScriptedCloud>();
        // Taken before the move. The pointer is valid until SetService replaces the service, which
        // the destructor does.
        m_Cloud = cloud.get();
        CloudServiceManager::Instance().SetService(std::move(cloud));
        CloudServiceManager::Instance().SetNotice(
            [this](std::string_view key) { notices.emplace_back(key); });
        // Counts the loads of the splash scene without running the real start-up.
        SceneManager::Register(LoginController::SPLASH_SCENE, [this](Scene&) { ++splashLoads; });
        m_Login = GameObject::Create("LoginButton");
        m_Login->AddComponent<Button>();
        m_Logout = GameObject::Create("LogoutButton");
        m_Controller = GameObject::Create("LoginController")->AddComponent<LoginController>();
        m_Controller->m_LoginButtonGO = m_Login;
        m_Controller->m_LogoutButtonGO = m_Logout;
        m_Controller->m_LoginButton = m_Login->GetComponent<Button>();
    }
    ~LoginButtonsTest() override {
        // The notice function writes into this fixture, so it has to be removed before the members
        // are destroyed.
        CloudServiceManager::Instance().SetNotice(nullptr);
        CloudServiceManager::Instance().SetService(nullptr);
        testing::ResetGameState();
    }
    // False means just that the pair is not in the signed-in state; it does not prove that the
    // sign-in button is the one showing.
    bool SignedInButtons() const { return !m_Login->activeSelf() && m_Logout->activeSelf(); }

    testing::World world;
    ScriptedCloud* m_Cloud = nullptr;
    GameObject* m_Login = nullptr;
    GameObject* m_Logout = nullptr;
    LoginController* m_Controller = nullptr;
    std::vector<std::string> notices;
    int splashLoads = 0;
};

TEST_F(LoginButtonsTest, AFailedSignInSaysSoAndLeavesTheButtonToTryAgain) {
    m_Cloud->signInWorks = false;
    m_Controller->Login();
    EXPECT_EQ(notices, std::vector<std::string>{"TOAST_LOGIN_FAILED"});
    EXPECT_EQ(PlayerPrefs::GetInt(LoginController::PREF_KEY, 0), 0);
    // The button has to accept presses again after a failure, otherwise the player could not
    // retry.
    EXPECT_TRUE(m_Controller->m_LoginButton->interactable);
    EXPECT_FALSE(SignedInButtons());
}

// Signed in for the first time with no cloud copy yet: the load counts as failed and the game goes
// on with its own state, signed in.
TEST_F(LoginButtonsTest, SignedInWithNoCloudCopyTheGameGoesOnSignedIn) {
    // An amount easy to recognise, to show at the end that the player's own state was kept.
    DatabaseManager::Instance().userData().gold(BigInteger(777));
    m_Controller->Login();
    EXPECT_EQ(notices, std::vector<std::string>{"TOAST_LOGIN_SUCCESS"});
    EXPECT_EQ(PlayerPrefs::GetInt(LoginController::PREF_KEY, 0), 1);
    EXPECT_TRUE(SignedInButtons());
    EXPECT_TRUE(m_Controller->m_LoginButton->interactable);
    // Gives a requested scene load the chance to happen before the count is checked.
    world.Step();
    EXPECT_EQ(splashLoads, 0);
    EXPECT_EQ(DatabaseManager::Instance().userData().gold(), BigInteger(777));
}

// A cloud copy replaces the game's state and the start-up runs again on it.
TEST_F(LoginButtonsTest, ACloudCopyReplacesTheGameAndRestartsFromTheSplash) {
    DatabaseManager::Instance().userData().gold(BigInteger(4242));
    // The state with 4242 gold becomes the cloud copy and the running game then drops to 1, so
    // finding 4242 after Login proves that the copy was loaded.
    m_Cloud->cloudCopy = GameDatabase::Instance().SaveState();
    DatabaseManager::Instance().userData().gold(BigInteger(1));
    m_Controller->Login();
    world.Step();
    EXPECT_EQ(splashLoads, 1);
    EXPECT_EQ(DatabaseManager::Instance().userData().gold(), BigInteger(4242));
    EXPECT_EQ(PlayerPrefs::GetInt(LoginController::PREF_KEY, 0), 1);
}

TEST_F(LoginButtonsTest, SignOutStoresTheChoiceAndShowsTheSignInButton) {
    // Enters the signed-in state through the stored flag alone, with no call to the service.
    PlayerPrefs::SetInt(LoginController::PREF_KEY, 1);
    m_Controller->RefreshLoginButton();
    ASSERT_TRUE(SignedInButtons());
    m_Controller->Logout();
    EXPECT_EQ(m_Cloud->signOuts, 1);
    // Read with a default of 1, so a merely deleted key would fail here: the 0 must really be
    // stored.
    EXPECT_EQ(PlayerPrefs::GetInt(LoginController::PREF_KEY, 1), 0);
    EXPECT_EQ(notices, std::vector<std::string>{"TOAST_LOGOUT"});
    EXPECT_FALSE(SignedInButtons());
}

} // namespace
} // namespace edgefall
