/*
 * Tests the leaderboard window from the cloud read to the rows on screen, plus the cloud figures
 * in the run report. The first fixture puts a WebDAV service over a scripted transport: requests
 * wait in a queue, and the test picks the status and body that each one gets, so the moments
 * before and after an answer can both be checked. The second runs two services against a real
 * local server and pumps the HTTP client until the results arrive. In both, the cloud manager owns
 * the service in use and is told to drop it in teardown, while the transport beneath it still
 * exists.
 */
#include "scenes/LeaderboardWindow.h"

#include "core/BigInteger.h"
#include "data/CloudServiceManager.h"
#include "data/DatabaseManager.h"
#include "data/DungeonData.h"
#include "data/WebDavCloudService.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Http.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/PlayerPrefs.h"
#include "engine/Text.h"
#include "engine/UIRect.h"
#include "scenes/RunReport.h"
#include "scenes/Scenes.h"
#include "support/FreshGame.h"
#include "support/WebDavServers.h"
#include "support/World.h"
#include "ui/LeaderboardController.h"
#include "ui/Localize.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace edgefall {
namespace {

using Entry = WebDavCloudService::LeaderboardEntry;

// A server that answers when the test says.
class ScriptedServer final : public http::ITransport {
  public:
    struct Pending {
        http::Request request;
        http::Callback done;
    };
    // Only queues the request. The callback cannot run inside Send, so a test can look at the
    // window while the read is still unanswered.
    void Send(http::Request request, http::Callback done) override {
        pending.push_back({std::move(request), std::move(done)});
    }
    void Answer(int status, std::string body = {},
                std::vector<std::pair<std::string, std::string>> headers = {}) {
        ASSERT_FALSE(pending.empty());
        // Taken off the queue before its callback runs, because done may send a follow-up request.
        // That one then joins the back, and pending holds only what is still unanswered.
        Pending p = std::move(pending.front());
        pending.pop_front();
        http::Response r;
        r.status = status;
        r.body = std::move(body);
        r.headers = std::move(headers);
        p.done(r);
    }
    std::deque<Pending> pending;
};

class LeaderboardWindowTest : public ::testing::Test {
  protected:
    LeaderboardWindowTest() {
        testing::ResetGameState();
        // Marks the tutorial as already seen, since a first launch would open it over the main
        // screen and it would take the taps.
        PlayerPrefs::SetInt("ALREADY_WATCH_TUTORIAL", 1);
        scenes::RegisterGameScenes();
    }
    ~LeaderboardWindowTest() override {
        // The service was built over server, a member destroyed only after this body has run, so
        // it is removed from the manager first.
        CloudServiceManager::Instance().SetService(nullptr);
        testing::ResetGameState();
    }
    // The server's service in use, signed in as "kim".
    void SignedIn() {
        auto made = std::make_unique<WebDavCloudService>(server);
        // A borrowed pointer, taken before ownership moves to the manager. It is good only while
        // the manager keeps this service.
        service = made.get();
        CloudServiceManager::Instance().SetService(std::move(made));
        service->Configure("http://dav.test", "kim", "pw");
        bool ok = false;
        service->SignIn([&] { ok = true; }, nullptr);
        // Sign-in sends one request, and 207 is WebDAV's Multi-Status success. Answer runs the
        // callback before it returns, so ok can be checked straight away.
        server.Answer(207);
        ASSERT_TRUE(ok);
    }
    void Start() {
        world.Load("1.Main");
        world.Step(2);
        window = world.scene().FindObjectOfType<LeaderboardWindowController>(true);
        ASSERT_NE(window, nullptr);
    }
    void Tap(GameObject* go) {
        // Aims at the middle of the button on the canvas. Press and release each get a frame of
        // their own, so the interface sees a full click.
        const Vec2 at = go->transform().uiRect()->canvasBounds().center();
        Input::PointerDown(at);
        world.Step();
        Input::PointerUp(at);
        world.Step();
    }
    // The texts of the rows shown, "rank name record when" each.
    std::vector<std::string> Rows() {
        // Rows switched off are left out. The four parts are always joined by spaces, so a row
        // without a time ends in a space, as in "3 lee 900 ".
        std::vector<std::string> out;
        for (const auto& row : window->m_Rows)
            if (row.go->activeSelf())
                out.push_back(row.rank->text + " " + row.name->text + " " + row.record->text + " " +
                              row.when->text);
        return out;
    }

    // Declared before world so that it is destroyed after it.
    ScriptedServer server;
    testing::World world;
    WebDavCloudService* service = nullptr;
    LeaderboardWindowController* window = nullptr;
};

TEST_F(LeaderboardWindowTest, TheServersBoardListsInOrderMarksThePlayerAndCloseOrEscapeShutsIt) {
    SignedIn();
    Start();
    ASSERT_FALSE(window->isOpen());
    CloudServiceManager::Instance().ShowLeaderboard();
    world.Step();
    EXPECT_FALSE(window->isOpen()) << "nothing shown before the server answers";
    // Deliberately out of order, to show that the window ranks by record, highest first. Times are
    // in milliseconds: 1798117200000 is 2026-12-24 13:00 UTC, and park's is 3600000 later, so
    // 14:00. Lee's 0 means no time and shows as blank.
    const std::vector<Entry> board{
        {"lee", 900, 0}, {"kim", 1234567, 1798117200000}, {"park", 5000, 1798120800000}};
    server.Answer(200, WebDavCloudService::LeaderboardJson(board));
    world.Step();
    ASSERT_TRUE(window->isOpen());
    const std::string you = Localize("LEADERBOARD_YOU");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"1 kim (" + you + ") 1,234,567 2026-12-24 13:00",
                                                "2 park 5,000 2026-12-24 14:00", "3 lee 900 "}));
    // Counted from zero: row 0 is the one ranked 1.
    EXPECT_EQ(window->playerRow(), 0);
    EXPECT_TRUE(window->m_Rows[0].name->bold);
    EXPECT_FALSE(window->m_Rows[1].name->bold);
    EXPECT_NE(window->m_Rows[0].back->color, window->m_Rows[1].back->color);
    EXPECT_TRUE(window->m_Status->text.empty());

    Tap(&window->m_CloseButton->gameObject());
    EXPECT_FALSE(window->isOpen());

    // Shown directly, without the server, under a name that is not on the board, so no row is the
    // player's.
    window->Show(board, "nobody");
    world.Step();
    EXPECT_EQ(window->playerRow(), -1);
    Input::KeyDown(Key::Escape);
    world.Step();
    EXPECT_FALSE(window->isOpen());
}

TEST_F(LeaderboardWindowTest, AnEmptyBoardSaysSoTheRankingButtonShowsLoadingAndAFailedReadEndsIt) {
    SignedIn();
    Start();
    // No board file yet: the first poster has not written one.
    CloudServiceManager::Instance().ShowLeaderboard();
    // A 404 counts as an empty board, not as a failed read, so the window still opens.
    server.Answer(404);
    world.Step();
    ASSERT_TRUE(window->isOpen());
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(window->m_Status->text, Localize("LEADERBOARD_EMPTY"));
    // Closed so that the next opening can only come from the Ranking button.
    window->Close();

    DatabaseManager::Instance().maxDamageDungeonData().record(BigInteger(777));
    auto* ranking = world.scene().FindObjectOfType<LeaderboardController>(true);
    ASSERT_NE(ranking, nullptr);
    Tap(&ranking->m_LeaderboardButton->gameObject());
    ASSERT_FALSE(server.pending.empty()) << "the post and the read went out";
    // Unlike ShowLeaderboard, which waits for the answer, the button opens the window at once in
    // its loading state.
    ASSERT_TRUE(window->isOpen());
    EXPECT_TRUE(window->loading());
    EXPECT_EQ(window->m_Status->text, Localize("LEADERBOARD_LOADING"));
    ASSERT_FALSE(server.pending.empty()) << "the post and the read went out";
    // An answer may set off another request, so this goes on until the queue is empty instead of
    // counting on a fixed number.
    while (!server.pending.empty())
        server.Answer(500);
    world.Step();
    EXPECT_FALSE(window->loading());
    EXPECT_EQ(window->m_Status->text, Localize("LEADERBOARD_FAILED"));
}

TEST_F(LeaderboardWindowTest, SignedOutTheRankingButtonOpensNothing) {
    Start(); // the offline service
    DatabaseManager::Instance().maxDamageDungeonData().record(BigInteger(777));
    auto* ranking = world.scene().FindObjectOfType<LeaderboardController>(true);
    Tap(&ranking->m_LeaderboardButton->gameObject());
    world.Step();
    EXPECT_FALSE(window->isOpen());
}

TEST_F(LeaderboardWindowTest, TheReportSaysSignedOutWithNothingCountedOfflineAndTheServersCounts) {
    Start();
    nlohmann::json report = scenes::RunReport(scenes::RunTimeline{});
    EXPECT_EQ(report["signedIn"], false);
    EXPECT_EQ(report["cloudSaves"], 0);
    EXPECT_EQ(report["cloudFailures"], 0);

    SignedIn();
    const std::vector<uint8_t> block{1, 2, 3};
    service->SaveToCloud(block);
    // Whatever the save asks, the server takes it: no copy there yet, the write lands.
    bool written = false;
    // Plays a server holding no copy: 404 until the PUT, 201 with an etag for the PUT, then 200
    // with the same etag for whatever follows. The limit of 8 keeps a service that goes on asking
    // from hanging the test.
    for (int i = 0; i < 8 && !server.pending.empty(); ++i) {
        const std::string method = server.pending.front().request.method;
        if (method == "PUT") {
            written = true;
            server.Answer(201, {}, {{"etag", "\"v1\""}});
        } else if (!written)
            server.Answer(404);
        else
            server.Answer(200, {}, {{"etag", "\"v1\""}});
    }
    CloudServiceManager::Instance().ShowLeaderboard();
    // The failed board read is the one failure expected below, so a 404 met while saving must not
    // be counted as one.
    server.Answer(503);
    report = scenes::RunReport(scenes::RunTimeline{});
    EXPECT_EQ(report["signedIn"], true);
    EXPECT_EQ(report["cloudSaves"], 1);
    EXPECT_EQ(report["cloudFailures"], 1);
}

// The board on a real server: two computers post, the Ranking read opens the window with both.
class LeaderboardWindowServerTest : public ::testing::TestWithParam<testing::DavServerKind> {
  protected:
    void SetUp() override {
        // A skip here bypasses the test body, but GoogleTest still calls TearDown, which then runs
        // with dav never started.
        if (!testing::WebDavServer::Installed(GetParam()))
            GTEST_SKIP() << "server not installed (scripts/setup installs it)";
        ASSERT_TRUE(dav.Start()) << dav.why();
        edgefall::testing::ResetGameState();
        PlayerPrefs::SetInt("ALREADY_WATCH_TUTORIAL", 1);
        scenes::RegisterGameScenes();
    }
    void TearDown() override {
        // Taken down from the top: the service uses the client, and the client talks to the
        // server.
        CloudServiceManager::Instance().SetService(nullptr);
        client.Reset();
        dav.Stop();
        edgefall::testing::ResetGameState();
    }
    // The network is real: wait on it, bounded, pumping as the frames would.
    bool PumpUntil(const std::function<bool()>& done) {
        // With 2 ms of sleep a round, this gives up after 10 seconds or a little more. The
        // condition is checked after the pump, so even one that already holds gets one pump first.
        // The world is stepped only once a test has made it.
        for (int i = 0; i < 5000; ++i) {
            client.Pump();
            if (world) world->Step();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    void SignIn(WebDavCloudService& s, const char* name) {
        // Both players share one server account, so only the player name can tell their entries
        // apart.
        s.Configure(dav.address(), testing::WebDavServer::USER, testing::WebDavServer::PASSWORD);
        s.SetPlayerName(name);
        bool ok = false;
        s.SignIn([&] { ok = true; }, nullptr);
        ASSERT_TRUE(PumpUntil([&] { return ok; })) << "sign-in";
    }

    testing::WebDavServer dav{GetParam()};
    http::Client client;
    std::unique_ptr<testing::World> world;
};

TEST_P(LeaderboardWindowServerTest, TwoPostsThenTheReadOpensTheWindowWithBoth) {
    WebDavCloudService other{client};
    SignIn(other, "Ann");
    other.PostToLeaderBoard("max_damage", 3000);
    // The first post must be finished before the second begins, so that the second is added to a
    // board that already has Ann on it.
    ASSERT_TRUE(PumpUntil([&] { return client.inFlight() == 0; }));

    auto made = std::make_unique<WebDavCloudService>(client);
    WebDavCloudService* mine = made.get();
    CloudServiceManager::Instance().SetService(std::move(made));
    // With an empty player name the entry goes under the account name, which the second row is
    // checked for below.
    SignIn(*mine, "");
    mine->PostToLeaderBoard("max_damage", 2000);
    ASSERT_TRUE(PumpUntil([&] { return client.inFlight() == 0; }));

    world = std::make_unique<testing::World>();
    world->Load("1.Main");
    world->Step(2);
    auto* window = world->scene().FindObjectOfType<LeaderboardWindowController>(true);
    ASSERT_NE(window, nullptr);
    CloudServiceManager::Instance().ShowLeaderboard();
    ASSERT_TRUE(PumpUntil([&] { return window->isOpen(); }));
    ASSERT_EQ(window->m_Rows[0].name->text, "Ann");
    EXPECT_EQ(window->m_Rows[0].record->text, "3,000");
    EXPECT_EQ(window->m_Rows[1].name->text,
              std::string(testing::WebDavServer::USER) + " (" + Localize("LEADERBOARD_YOU") + ")");
    EXPECT_EQ(window->m_Rows[1].record->text, "2,000");
    // The window keeps more row objects than there are entries, and the spare ones are switched
    // off.
    EXPECT_FALSE(window->m_Rows[2].go->activeSelf());
    EXPECT_EQ(window->playerRow(), 1);
    // The scene goes first, while the service and the client it may use are still in place.
    world.reset();
}

INSTANTIATE_TEST_SUITE_P(Servers, LeaderboardWindowServerTest,
                         ::testing::Values(testing::DavServerKind::Apache, testing::DavServerKind::Rclone),
                         [](const auto& info) {
                             // Names each run after its server instead of GoogleTest's default
                             // index. Such names may hold only letters, digits and underscores.
                             return info.param == testing::DavServerKind::Apache ? "Apache" : "Rclone";
                         });

} // namespace
} // namespace edgefall
