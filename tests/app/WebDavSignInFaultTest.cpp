// The sign-in button on a bad network: a real server behind a fault proxy, the game's own frame
// loop pumping the client. While the server holds its answer the frames go on; once the request
// fails the button can be pressed again and the game is as it was.
#include "app/LoginController.h"

#include "core/BigInteger.h"
#include "data/CloudServiceManager.h"
#include "data/DatabaseManager.h"
#include "data/UserData.h"
#include "data/WebDavCloudService.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Http.h"
#include "engine/PlayerPrefs.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "support/FaultProxy.h"
#include "support/FreshGame.h"
#include "support/WebDavServers.h"
#include "support/World.h"

#include <gtest/gtest.h>

namespace edgefall {
namespace {

using testing::DavServerKind;
using testing::WebDavServer;

// Each test runs once per server kind, with requests going from the client to the proxy and on to
// the server. The outcome is read from the button, the notices and splashLoads.
class SignInOnABadNetwork : public ::testing::TestWithParam<DavServerKind> {
  protected:
    void SetUp() override {
        testing::ResetGameState();
        if (!WebDavServer::Installed(GetParam())) GTEST_SKIP() << "server not installed";
        ASSERT_TRUE(server.Start()) << server.why();
        ASSERT_TRUE(proxy.Start(server.port()));
        auto service = std::make_unique<WebDavCloudService>(); // the game's own client
        // Both limits lie below the 3000 that the slow cases pass to the proxy's Delay, so a held
        // request gives up before its answer arrives.
        service->SetTimeouts(2000, 400);
        service->Configure(proxy.address(), WebDavServer::USER, WebDavServer::PASSWORD);
        CloudServiceManager::Instance().SetService(std::move(service));
        CloudServiceManager::Instance().SetNotice(
            [this](std::string_view key) { notices.emplace_back(key); });
        // Loading the splash scene just raises a counter here, so a sign-in that went on to reload
        // the game would show as a number.
        SceneManager::Register(LoginController::SPLASH_SCENE, [this](Scene&) { ++splashLoads; });
        GameObject* login = GameObject::Create("LoginButton");
        login->AddComponent<Button>();
        m_Controller = GameObject::Create("LoginController")->AddComponent<LoginController>();
        m_Controller->m_LoginButtonGO = login;
        m_Controller->m_LogoutButtonGO = GameObject::Create("LogoutButton");
        m_Controller->m_LoginButton = login->GetComponent<Button>();
    }
    void TearDown() override {
        // This also runs when SetUp skipped or failed, so each Stop has to cope with something
        // never started. The notice captures this fixture and its manager outlives the test, so
        // the callback must be taken out here.
        http::Client::Instance().Reset();
        proxy.Stop();
        server.Stop();
        CloudServiceManager::Instance().SetNotice(nullptr);
        CloudServiceManager::Instance().SetService(nullptr);
        testing::ResetGameState();
    }
    // Frames until the button can be pressed again; the network is real, so each frame also lets a
    // moment pass.
    int FramesUntilClickable() {
        int frames = 0;
        // The cap keeps a button that stays locked from hanging the test, so the caller must check
        // the button afterwards. With a millisecond's sleep per frame, 5000 frames last at least
        // five seconds.
        while (!m_Controller->m_LoginButton->interactable && frames < 5000) {
            world.Step();
            ++frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return frames;
    }

    testing::World world;
    WebDavServer server{GetParam()};
    testing::FaultProxy proxy;
    LoginController* m_Controller = nullptr;
    std::vector<std::string> notices;
    int splashLoads = 0;
};

TEST_P(SignInOnABadNetwork, TheButtonComesBackAndTheGameGoesOnMeanwhile) {
    DatabaseManager::Instance().userData().gold(BigInteger(777));
    struct Case {
        const char* name;
        const char* only; // the request the fault hits
        bool slow;
        const char* toast;
    };
    // PROPFIND is the sign-in itself, so its failure gives the failure toast. The GET comes after
    // the sign-in has gone through, so the success toast is expected even though the load then
    // fails.
    for (const Case& c : {Case{"the sign-in held", "PROPFIND", true, "TOAST_LOGIN_FAILED"},
                          Case{"the sign-in cut", "PROPFIND", false, "TOAST_LOGIN_FAILED"},
                          Case{"the load held", "GET", true, "TOAST_LOGIN_SUCCESS"},
                          Case{"the load cut", "GET", false, "TOAST_LOGIN_SUCCESS"}}) {
        SCOPED_TRACE(c.name);
        notices.clear();
        proxy.Only(c.only);
        if (c.slow)
            proxy.Delay(3000);
        else
            proxy.CutAfterRequestHeaders();
        const float before = Time::time();
        m_Controller->Login();
        // Login must lock the button before it returns; otherwise the wait below would end at once
        // with zero frames.
        EXPECT_FALSE(m_Controller->m_LoginButton->interactable);
        const int frames = FramesUntilClickable();
        ASSERT_TRUE(m_Controller->m_LoginButton->interactable) << "the button stays locked";
        // A cut connection can fail within a few frames, so a minimum is asked only of the held
        // cases.
        if (c.slow) {
            EXPECT_GT(frames, 10) << "the frames went on while the server held its answer";
            EXPECT_GT(Time::time(), before);
        }
        // Comparing the whole list also catches a toast shown twice.
        EXPECT_EQ(notices, std::vector<std::string>{c.toast});
        EXPECT_EQ(splashLoads, 0);
        EXPECT_EQ(DatabaseManager::Instance().userData().gold(), BigInteger(777));
        proxy.Pass();
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, SignInOnABadNetwork, edgefall::testing::BothDavServers(),
                         edgefall::testing::DavServerName);

} // namespace
} // namespace edgefall
