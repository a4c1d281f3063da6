// The cloud on a bad network: a slow server and cut connections during sign-in, save and load, on
// each real server behind a fault proxy. Every fault is a logged failure answered through the
// failure callback; nothing local changes, and the frames never wait on the network.
#include "data/CloudServiceManager.h"
#include "data/Fixture.h"
#include "data/WebDavCloudService.h"
#include "engine/Application.h"
#include "engine/PlayerPrefs.h"
#include "support/FaultProxy.h"
#include "support/WebDavServers.h"

#include <gtest/gtest.h>

namespace edgefall::testing {
namespace {

enum class Fault { Slow, CutAfterRequestHeaders, CutInResponseHead, CutInResponseBody };

std::string Name(Fault f) {
    switch (f) {
    case Fault::Slow:
        return "a slow server";
    case Fault::CutAfterRequestHeaders:
        return "cut after the request headers";
    case Fault::CutInResponseHead:
        return "cut in the response head";
    case Fault::CutInResponseBody:
        return "cut in the response body";
    }
    return {};
}

// Longer than the client's time-out below, so a slow answer is always a failure.
constexpr int HOLD_MS = 3000;
constexpr int TOTAL_TIMEOUT_MS = 400;

class WebDavFaultTest : public DataTest, public ::testing::WithParamInterface<DavServerKind> {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        if (!WebDavServer::Installed(GetParam()))
            GTEST_SKIP() << "server not installed (scripts/setup installs it)";
        ASSERT_TRUE(server.Start()) << server.why();
        ASSERT_TRUE(proxy.Start(server.port()));
        Application::SetPersistentDataPath(dir);
        PlayerPrefs::Unload();
        auto owned = std::make_unique<WebDavCloudService>(client);
        cloud = owned.get();
        cloud->SetTimeouts(2000, TOTAL_TIMEOUT_MS);
        cloud->SetCrashReport([this](std::string_view m, std::string_view v) {
            crashes.push_back(std::string(m) + " | " + std::string(v));
        });
        cloud->Configure(proxy.address(), WebDavServer::USER, WebDavServer::PASSWORD);
        CloudServiceManager::Instance().SetService(std::move(owned));
    }
    void TearDown() override {
        client.Reset();
        proxy.Stop();
        server.Stop();
        CloudServiceManager::Instance().SetService(nullptr);
        PlayerPrefs::Unload();
        DataTest::TearDown();
    }
    // One frame after another, as the game's loop would, until done; counts the frames. Each pump
    // returns at once whatever the network does, so many frames pass while a request hangs.
    bool FramesUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 5000; ++i) {
            client.Pump();
            ++frames;
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    void Apply(Fault f, size_t bodyAt) {
        switch (f) {
        case Fault::Slow:
            return proxy.Delay(HOLD_MS);
        case Fault::CutAfterRequestHeaders:
            return proxy.CutAfterRequestHeaders();
        case Fault::CutInResponseHead:
            return proxy.CutResponseAfter(12); // inside the status line
        case Fault::CutInResponseBody:
            return proxy.CutResponseAfter(bodyAt);
        }
    }
    void SignIn() {
        bool ok = false;
        cloud->SignIn([&] { ok = true; }, nullptr);
        ASSERT_TRUE(FramesUntil([&] { return ok; }));
    }
    std::string ServerCopy() {
        std::ifstream in(server.root() / "edgefall" / "sdc.bin", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::vector<uint8_t> LocalFile() { return FileSystem::ReadFile(db().SaveFilePath()).bytes; }
    bool AnyKeptAside() {
        for (const auto& e : std::filesystem::directory_iterator(dir))
            if (e.path().filename().string().find(".before-cloud-") != std::string::npos) return true;
        return false;
    }
    static bool NoAnswer(const std::string& line) { return line.find("no answer (") != std::string::npos; }

    WebDavServer server{GetParam()};
    FaultProxy proxy;
    http::Client client;
    WebDavCloudService* cloud = nullptr;
    std::vector<std::string> crashes;
    int frames = 0;
};

const Fault ALL_FAULTS[] = {Fault::Slow, Fault::CutAfterRequestHeaders, Fault::CutInResponseHead,
                            Fault::CutInResponseBody};

TEST_P(WebDavFaultTest, ASignInThatNeverAnswersWellFailsWithItsStatus) {
    for (Fault f : ALL_FAULTS) {
        SCOPED_TRACE(Name(f));
        crashes.clear();
        Apply(f, 200);
        int ok = 0, failed = 0;
        frames = 0;
        cloud->SignIn([&] { ++ok; }, [&] { ++failed; });
        ASSERT_TRUE(FramesUntil([&] { return failed + ok > 0; }));
        if (f == Fault::CutInResponseBody && ok == 1) {
            // The 207 fits before the cut on this server: nothing to fail.
            cloud->SignOut();
            continue;
        }
        EXPECT_EQ(ok, 0);
        EXPECT_EQ(failed, 1);
        EXPECT_FALSE(cloud->isSignedIn());
        ASSERT_EQ(crashes.size(), 1u);
        EXPECT_TRUE(crashes[0].starts_with("Login Failed | Login Result : no answer (")) << crashes[0];
        if (f == Fault::Slow) {
            EXPECT_NE(crashes[0].find("timed out"), std::string::npos) << crashes[0];
            EXPECT_GT(frames, 10) << "the frames went on while the server held its answer";
        }
    }
    // And once the network is well again, the same account signs in.
    proxy.Pass();
    ASSERT_NO_FATAL_FAILURE(SignIn());
}

TEST_P(WebDavFaultTest, ASaveThatNeverAnswersWellChangesNothingHereAndTheNextSaveGoes) {
    ASSERT_NO_FATAL_FAILURE(SignIn());
    db().Save();
    ASSERT_TRUE(FramesUntil([&] { return client.inFlight() == 0 && !cloud->saveInFlight(); }));
    ASSERT_EQ(cloud->counters().saves, 1);
    const std::string seen = cloud->lastETag();
    for (Fault f : {Fault::Slow, Fault::CutAfterRequestHeaders, Fault::CutInResponseHead}) {
        SCOPED_TRACE(Name(f));
        Log::Capture log;
        E_User::GetEntity(0).f_gold("12345");
        db().Save();
        const std::vector<uint8_t> file = LocalFile();
        const std::vector<uint8_t> state = store().SaveState();
        const int failures = cloud->counters().failures;
        Apply(f, 0);
        frames = 0;
        ASSERT_TRUE(FramesUntil([&] { return client.inFlight() == 0 && !cloud->saveInFlight(); }));
        EXPECT_EQ(cloud->counters().failures, failures + 1);
        EXPECT_TRUE(log.Contains(Log::Level::Error, "게임 세이브 공간 열기 실패... : no answer ("))
            << "the HEAD before the write fails first";
        EXPECT_EQ(LocalFile(), file);
        EXPECT_EQ(store().SaveState(), state);
        EXPECT_EQ(cloud->lastETag(), seen);
        if (f == Fault::Slow) {
            EXPECT_GT(frames, 10);
        }
        proxy.Pass();
    }
    // The write itself unanswered: it may have landed or not. Either way this computer's own copy
    // is no stranger to its next save.
    proxy.Only("PUT");
    for (Fault f : {Fault::Slow, Fault::CutAfterRequestHeaders, Fault::CutInResponseHead}) {
        SCOPED_TRACE("the write: " + Name(f));
        Log::Capture log;
        E_User::GetEntity(0).f_gold(std::to_string(int(f) + 100));
        db().Save();
        const std::vector<uint8_t> file = LocalFile();
        const std::vector<uint8_t> state = store().SaveState();
        Apply(f, 0);
        ASSERT_TRUE(FramesUntil([&] { return client.inFlight() == 0 && !cloud->saveInFlight(); }));
        EXPECT_TRUE(log.Contains(Log::Level::Error, "게임 저장 실패. : no answer ("));
        EXPECT_EQ(LocalFile(), file);
        EXPECT_EQ(store().SaveState(), state);
        proxy.Pass();
        const int saves = cloud->counters().saves;
        db().Save();
        ASSERT_TRUE(FramesUntil([&] { return client.inFlight() == 0 && !cloud->saveInFlight(); }));
        EXPECT_EQ(cloud->counters().saves, saves + 1);
        EXPECT_EQ(cloud->counters().conflicts, 0);
    }
    proxy.Only("");
    EXPECT_EQ(cloud->counters().conflicts, 0);
    // The network well again: the newest game goes up over the copy this computer wrote.
    db().Save();
    ASSERT_TRUE(FramesUntil([&] { return client.inFlight() == 0 && !cloud->saveInFlight(); }));
    EXPECT_EQ(cloud->counters().saves, 5);
    EXPECT_EQ(cloud->counters().conflicts, 0);
    const std::vector<uint8_t> now = store().SaveState();
    EXPECT_EQ(ServerCopy(), std::string(now.begin(), now.end()));
}

TEST_P(WebDavFaultTest, ALoadThatNeverAnswersWellLeavesTheGameAsItWas) {
    ASSERT_NO_FATAL_FAILURE(SignIn());
    // This computer plays level 1 and has saved; then another computer puts a game the cloud
    // holds further on (so a good load would replace this one).
    E_User::GetEntity(0).f_level(2);
    const std::vector<uint8_t> cloudCopy = store().SaveState();
    E_User::GetEntity(0).f_level(1);
    db().Save();
    ASSERT_TRUE(FramesUntil([&] { return client.inFlight() == 0 && !cloud->saveInFlight(); }));
    http::Request put;
    put.method = "PUT";
    put.url = server.address() + "/edgefall/sdc.bin";
    put.user = WebDavServer::USER;
    put.password = WebDavServer::PASSWORD;
    put.body.assign(cloudCopy.begin(), cloudCopy.end());
    int written = 0;
    client.Send(put, [&](const http::Response& r) { written = r.status; });
    ASSERT_TRUE(FramesUntil([&] { return written != 0; }));
    ASSERT_TRUE(written >= 200 && written < 300) << written;
    const std::vector<uint8_t> file = LocalFile();
    const std::vector<uint8_t> state = store().SaveState();
    for (Fault f : ALL_FAULTS) {
        SCOPED_TRACE(Name(f));
        crashes.clear();
        // Half-way through the block: the headers passed, the body cut short.
        Apply(f, 300 + cloudCopy.size() / 2);
        int loaded = 0, failed = 0;
        frames = 0;
        db().LoadFromCloud([&] { ++loaded; }, [&] { ++failed; });
        ASSERT_TRUE(FramesUntil([&] { return loaded + failed > 0; }));
        EXPECT_EQ(loaded, 0);
        EXPECT_EQ(failed, 1);
        ASSERT_EQ(crashes.size(), 1u);
        EXPECT_TRUE(crashes[0].starts_with("Failed - OpenSavedGameForLoading | no answer (")) << crashes[0];
        EXPECT_EQ(store().SaveState(), state);
        EXPECT_EQ(LocalFile(), file);
        EXPECT_FALSE(AnyKeptAside()) << "nothing taken, nothing kept aside";
        if (f == Fault::Slow) {
            EXPECT_GT(frames, 10);
        }
    }
    // Well again: the copy behind loads as it should.
    proxy.Pass();
    int loaded = 0;
    db().LoadFromCloud([&] { ++loaded; }, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return loaded > 0; }));
    EXPECT_EQ(E_User::GetEntity(0).f_level(), 2);
}

INSTANTIATE_TEST_SUITE_P(Servers, WebDavFaultTest, BothDavServers(), DavServerName);

} // namespace
} // namespace edgefall::testing
