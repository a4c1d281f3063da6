/*
 * Drives the WebDAV cloud save and leaderboard service through its HTTP requests and checks both
 * what it sends and what it then reports. In the first half a fake transport queues the requests
 * and the test plays the server: answering the oldest one runs the service's callback, which may
 * put the next request of the chain into the same queue. The order of the answers is therefore the
 * protocol under test, for example HEAD, then PUT, then a HEAD to read the ETag back. The second
 * half runs the same service over the real HTTP client against local servers, pumping until the
 * answers are in. The version last seen outlives a service object, so a second object configured
 * for the same server stands for the next run of the game.
 */
#include "data/WebDavCloudService.h"
#include "core/TimeUtil.h"
#include "data/CloudServiceManager.h"
#include "data/Fixture.h"
#include "engine/Application.h"
#include "engine/PlayerPrefs.h"
#include "support/WebDavServers.h"

#include <deque>
#include <gtest/gtest.h>

namespace edgefall::testing {
namespace {

// Holds every request until the test answers it, oldest first, as a server a frame later would.
class FakeTransport final : public http::ITransport {
  public:
    // The request stays here beside its callback until it is answered, so a test can look at it
    // first.
    struct Pending {
        http::Request request;
        http::Callback done;
    };
    // No answer is given from inside Send, so the service has to cope with the gap between asking
    // and hearing back. The copy into sent comes first because the next line moves the request
    // away.
    void Send(http::Request request, http::Callback done) override {
        sent.push_back(request);
        pending.push_back({std::move(request), std::move(done)});
    }
    // Needs a pending request, since front() of an empty deque is undefined. The reference dies
    // when Answer takes that request off the queue, so anything wanted later must be copied out
    // first.
    const http::Request& next() const { return pending.front().request; }
    // Plays the server for the oldest request. Status 0 with an error text stands for no answer at
    // all, any other status for a real one.
    void Answer(int status, std::vector<std::pair<std::string, std::string>> headers = {},
                std::string body = {}, std::string error = {}) {
        // Leaves only this helper when it fails; the calling test runs on.
        ASSERT_FALSE(pending.empty());
        // Taken off the queue before the callback runs, because the callback may send a follow-up:
        // next() then shows that follow-up and not the request just answered.
        Pending p = std::move(pending.front());
        pending.pop_front();
        http::Response r;
        r.status = status;
        r.headers = std::move(headers);
        r.body = std::move(body);
        r.error = std::move(error);
        p.done(r);
    }
    void Error(std::string why) { Answer(0, {}, {}, std::move(why)); }
    std::deque<Pending> pending;
    std::vector<http::Request> sent;
};

// Compares the name exactly, case included, and gives the first match. A missing header and an
// empty one both come back as "", which is how the tests check that a header was not sent.
std::string HeaderOf(const http::Request& r, std::string_view name) {
    for (const auto& [k, v] : r.headers)
        if (k == name) return v;
    return {};
}

std::vector<uint8_t> Bytes(std::string_view s) {
    return {s.begin(), s.end()};
}

// One call of the crash report, copied into strings because the report hands over views.
struct Crash {
    std::string message, value;
};

// One service on the fake transport, configured but still signed out, so each test decides when
// the sign-in happens.
class WebDavTest : public DataTest {
  protected:
    // The data path has to point at this test's folder before Configure, which picks up the
    // version stored for its server; otherwise a version left by another test could turn up here.
    void SetUp() override {
        DataTest::SetUp();
        Application::SetPersistentDataPath(dir);
        PlayerPrefs::Unload();
        cloud.SetCrashReport([this](std::string_view m, std::string_view v) {
            crashes.push_back({std::string(m), std::string(v)});
        });
        cloud.Configure("http://dav.test/u/", "player", "pw");
    }
    // The manager is a singleton and outlives the fixture. Its service holds a reference to net
    // and its notice may capture a test's locals, so both are taken away before those are
    // destroyed.
    void TearDown() override {
        CloudServiceManager::Instance().SetNotice(nullptr);
        CloudServiceManager::Instance().SetService(nullptr);
        PlayerPrefs::Unload();
        DataTest::TearDown();
    }
    // The 207 says the game folder is there, so one answer is enough and no MKCOL follows.
    void SignIn() {
        cloud.SignIn(nullptr, nullptr);
        net.Answer(207);
        ASSERT_TRUE(cloud.isSignedIn());
    }
    // A service of the game's own, as the manager holds it, signed in: for the game's load path.
    WebDavCloudService& SignedInManagedService() {
        auto owned = std::make_unique<WebDavCloudService>(net);
        WebDavCloudService& service = *owned;
        service.Configure("http://dav.test", "player", "pw");
        CloudServiceManager::Instance().SetService(std::move(owned));
        service.SignIn(nullptr, nullptr);
        net.Answer(207);
        return service;
    }
    // A save onto a cloud copy this computer saw as etag.
    void SaveOnto(std::string_view block, std::string etag) {
        // Answers the HEAD and nothing more: the request the service makes of that ETag is left
        // pending for the caller to check. With the version last taken or saved it is a PUT over
        // the copy, with another one the save is treated as a conflict.
        cloud.SaveToCloud(Bytes(block));
        ASSERT_EQ(net.next().method, "HEAD");
        net.Answer(200, {{"etag", etag}});
    }
    // Looks through everything reported since the list was last cleared, so it tells that a report
    // was made, not when.
    bool Crashed(std::string_view message, std::string_view value) const {
        for (const Crash& c : crashes)
            if (c.message == message && c.value == value) return true;
        return false;
    }
    // Declared before cloud, which is built on it and must be destroyed first.
    FakeTransport net;
    WebDavCloudService cloud{net};
    std::vector<Crash> crashes;
    // Collects for the whole test unless cleared, so a line found may come from an earlier step.
    Log::Capture log;
};

// The first sign-in of a new player: the folder is asked for, is missing, is made, and only then
// does the success callback run.
TEST_F(WebDavTest, SignInIsAPropfindOfTheGameFolderMadeWhenMissing) {
    int ok = 0, failed = 0;
    cloud.SignIn([&] { ++ok; }, [&] { ++failed; });
    // Asserted before next() is used, which needs a request in the queue.
    ASSERT_EQ(net.pending.size(), 1u);
    EXPECT_EQ(net.next().method, "PROPFIND");
    EXPECT_EQ(net.next().url, "http://dav.test/u/edgefall/");
    // Depth 0 asks about the folder itself and not about what is in it.
    EXPECT_EQ(HeaderOf(net.next(), "Depth"), "0");
    EXPECT_EQ(net.next().user, "player");
    EXPECT_EQ(net.next().password, "pw");
    // A server that never answers fails in seconds, not the minutes of the library's defaults.
    EXPECT_GT(net.next().connectTimeoutMs, 0);
    EXPECT_LE(net.next().connectTimeoutMs, 10000);
    EXPECT_GT(net.next().totalTimeoutMs, 0);
    EXPECT_LE(net.next().totalTimeoutMs, 30000);
    EXPECT_FALSE(cloud.isSignedIn()) << "signed in only once the server answers";
    // A missing folder is no failure yet: it leads to MKCOL on the same address, and the answer to
    // that decides the sign-in.
    net.Answer(404);
    ASSERT_EQ(net.next().method, "MKCOL");
    EXPECT_EQ(net.next().url, "http://dav.test/u/edgefall/");
    net.Answer(201);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(failed, 0);
    EXPECT_TRUE(cloud.isSignedIn());

    cloud.SignOut();
    EXPECT_FALSE(cloud.isSignedIn());
}

// Each case is one refused sign-in. When the folder is missing, the status of the MKCOL is
// reported and not the 404 before it: {404, 507} must give "Login Result : 507".
TEST_F(WebDavTest, EveryRefusedSignInIsALoginFailureWithItsStatus) {
    struct Case {
        int propfind;
        int mkcol; // 0: no MKCOL
        std::string error;
        std::string result;
    };
    for (const Case& c :
         std::vector<Case>{{401, 0, "", "Login Result : 401"},
                           {403, 0, "", "Login Result : 403"},
                           {500, 0, "", "Login Result : 500"},
                           {404, 403, "", "Login Result : 403"},
                           {404, 507, "", "Login Result : 507"},
                           {0, 0, "timed out", "Login Result : no answer (timed out)"},
                           {0, 0, "connection refused", "Login Result : no answer (connection refused)"}}) {
        SCOPED_TRACE(c.result);
        // Cleared for each case, so a report from an earlier one cannot satisfy the check below.
        crashes.clear();
        int ok = 0, failed = 0;
        cloud.SignIn([&] { ++ok; }, [&] { ++failed; });
        net.Answer(c.propfind, {}, {}, c.error);
        // Answered only where a MKCOL is expected. For 401, 403, 500 and no answer the empty queue
        // on the next line shows that none was sent.
        if (c.mkcol) net.Answer(c.mkcol);
        EXPECT_TRUE(net.pending.empty());
        EXPECT_EQ(ok, 0);
        EXPECT_EQ(failed, 1);
        EXPECT_FALSE(cloud.isSignedIn());
        EXPECT_TRUE(Crashed("Login Failed", c.result));
    }
    // Null callbacks are allowed.
    cloud.SignIn(nullptr, nullptr);
    net.Answer(401);

    // A service that was never configured fails inside SignIn itself, so the failure count is
    // already 1 without any answer.
    WebDavCloudService unset{net};
    int failed = 0;
    unset.SignIn(nullptr, [&] { ++failed; });
    EXPECT_EQ(failed, 1);
    EXPECT_TRUE(net.pending.empty()) << "no server set: nothing to ask";
}

// Follows the version from save to save: none, then "v1" stored from a weak tag, then the strong
// "v2" and "v3". Each save looks with HEAD before it writes.
TEST_F(WebDavTest, SavesCreateTheCopyThenWriteOverOnlyTheVersionSeen) {
    SignIn();
    cloud.SaveToCloud(Bytes("block-1"));
    EXPECT_TRUE(log.Contains(Log::Level::Info, "WebDavCloudService::SaveToCloud"));
    EXPECT_TRUE(log.Contains(Log::Level::Warning, ">> 클라우드 저장 프로세스 시작"));
    ASSERT_EQ(net.next().method, "HEAD");
    EXPECT_EQ(net.next().url, "http://dav.test/u/edgefall/sdc.bin");
    // No copy yet, so the PUT must carry If-None-Match: * and is refused if another computer
    // creates the file between the look and the write.
    net.Answer(404);
    ASSERT_EQ(net.next().method, "PUT");
    EXPECT_EQ(HeaderOf(net.next(), "If-None-Match"), "*");
    EXPECT_EQ(HeaderOf(net.next(), "If-Match"), "");
    EXPECT_EQ(net.next().body, "block-1");
    net.Answer(201); // no ETag in the answer: read it back
    ASSERT_EQ(net.next().method, "HEAD");
    net.Answer(200, {{"etag", "W/\"v1\""}}); // written within the second: weak
    // The W/ mark is dropped before the version is kept. The next save can then recognise the copy
    // whether the server still calls it W/"v1" or already "v1".
    EXPECT_EQ(cloud.lastETag(), "\"v1\"");
    EXPECT_TRUE(log.Contains(Log::Level::Info, "게임 세이브 공간 열기 성공!"));
    EXPECT_TRUE(log.Contains(Log::Level::Info, "게임 저장 성공!"));

    // Still weak a moment later: If-Match would never match, so the compare alone guards the write.
    SaveOnto("block-2", "W/\"v1\"");
    ASSERT_EQ(net.next().method, "PUT");
    EXPECT_EQ(HeaderOf(net.next(), "If-Match"), "");
    // This answer brings its own ETag, so no HEAD follows to read it back; otherwise the SaveOnto
    // below would meet that HEAD first.
    net.Answer(204, {{"etag", "\"v2\""}});
    EXPECT_EQ(cloud.lastETag(), "\"v2\"");

    SaveOnto("block-3", "\"v2\"");
    ASSERT_EQ(net.next().method, "PUT");
    // A strong tag goes along as If-Match, so here the server guards the write as well as the
    // compare.
    EXPECT_EQ(HeaderOf(net.next(), "If-Match"), "\"v2\"");
    net.Answer(204, {{"etag", "\"v3\""}});
    // Three blocks written, three saves: the HEADs before and after a write do not count.
    EXPECT_EQ(cloud.counters().saves, 3);
    EXPECT_EQ(cloud.counters().failures, 0);
    EXPECT_TRUE(net.pending.empty());

    // The version seen outlives the run, for the same server only.
    WebDavCloudService nextRun{net};
    // Without the trailing slash this is still the same server as in SetUp, so the stored version
    // is found. Configure alone reads it, no sign-in is needed.
    nextRun.Configure("http://dav.test/u", "player", "pw");
    EXPECT_EQ(nextRun.lastETag(), "\"v3\"");
    nextRun.Configure("http://other.test", "player", "pw");
    EXPECT_EQ(nextRun.lastETag(), "");
}

// Three saves are asked for and two are sent: "first" is already under way, and "third" takes the
// place of "second" while it waits.
TEST_F(WebDavTest, SavesWhileOneIsOnTheWireSendOnlyTheNewestBlockNext) {
    SignIn();
    cloud.SaveToCloud(Bytes("first"));
    cloud.SaveToCloud(Bytes("second"));
    cloud.SaveToCloud(Bytes("third"));
    ASSERT_EQ(net.pending.size(), 1u) << "one request in flight at a time";
    net.Answer(404);
    EXPECT_EQ(net.next().body, "first");
    // The end of the first save starts the waiting one, again from its HEAD. That answers with
    // "a", the version just written, so "third" may go over it.
    net.Answer(201, {{"etag", "\"a\""}});
    net.Answer(200, {{"etag", "\"a\""}});
    ASSERT_EQ(net.next().method, "PUT");
    EXPECT_EQ(net.next().body, "third");
    net.Answer(204, {{"etag", "\"b\""}});
    EXPECT_TRUE(net.pending.empty());
    EXPECT_EQ(cloud.counters().saves, 2);
}

// Three ways to meet another computer's copy: never seen, changed since it was seen, and changed
// between the HEAD and the PUT. In all three the block is kept beside the copy and the player is
// asked, then the test goes through the player's choice.
TEST_F(WebDavTest, ACopyChangedElsewhereIsNeverWrittenOver) {
    SignIn();
    int conflicts = 0;
    cloud.SetOnConflict([&] { ++conflicts; });
    // The refused block goes beside the other copy, never over it; the player is asked after.
    auto keptBeside = [&](std::string_view block) {
        ASSERT_FALSE(net.pending.empty());
        EXPECT_EQ(net.next().method, "PUT");
        EXPECT_TRUE(net.next().url.starts_with("http://dav.test/u/edgefall/sdc.bin.conflict-"))
            << net.next().url;
        // A new question gets a new name, and the header keeps the write from landing on something
        // already kept under it.
        EXPECT_EQ(HeaderOf(net.next(), "If-None-Match"), "*");
        EXPECT_EQ(net.next().body, block);
        net.Answer(201);
    };
    // A copy this computer has never seen (another computer saved first).
    cloud.SaveToCloud(Bytes("mine"));
    // There is no version on record here, so a copy of any kind counts as another computer's.
    net.Answer(200, {{"etag", "\"theirs\""}});
    EXPECT_EQ(conflicts, 0) << "asked once our copy is kept";
    keptBeside("mine");
    EXPECT_TRUE(net.pending.empty()) << "no PUT over the copy";
    EXPECT_EQ(conflicts, 1);

    // Seen, then changed behind our back (a server that ignores If-Match).
    cloud.LoadFromCloud(nullptr, nullptr);
    net.Answer(200, {{"etag", "\"theirs\""}}, "block");
    // Taking the copy is what makes "theirs" the version seen; the load alone would not.
    cloud.TakeLoadedCopy();
    SaveOnto("mine", "\"changed\"");
    keptBeside("mine");
    EXPECT_TRUE(net.pending.empty());
    EXPECT_EQ(conflicts, 2);

    // Changed between our look and our write: the server refuses.
    SaveOnto("mine", "\"theirs\"");
    ASSERT_EQ(HeaderOf(net.next(), "If-Match"), "\"theirs\"");
    // 412 means the If-Match condition failed: the HEAD still showed "theirs", yet the copy
    // changed before the write arrived.
    net.Answer(412);
    keptBeside("mine");
    EXPECT_EQ(conflicts, 3);
    EXPECT_EQ(cloud.counters().conflicts, 3);
    EXPECT_EQ(cloud.counters().saves, 0);
    EXPECT_EQ(cloud.lastETag(), "\"theirs\"") << "the version seen stays until the player chooses";

    // The player keeps this computer's game: the newest block goes over the copy found then.
    cloud.KeepThisComputersCopy();
    // The choice sends the block held since the conflict without waiting for another save. It
    // looks again first and uses the ETag found then, so a write landing after this look is still
    // refused.
    ASSERT_EQ(net.next().method, "HEAD");
    net.Answer(200, {{"etag", "\"newer\""}});
    ASSERT_EQ(net.next().method, "PUT");
    EXPECT_EQ(HeaderOf(net.next(), "If-Match"), "\"newer\"");
    EXPECT_EQ(net.next().body, "mine");
    net.Answer(204, {{"etag", "\"mine\""}});
    EXPECT_EQ(cloud.counters().saves, 1);
    // The last save left "mine" as the version seen, so "elsewhere" is a conflict again and the
    // earlier choice does not cover it.
    SaveOnto("later", "\"elsewhere\"");
    keptBeside("later");
    EXPECT_TRUE(net.pending.empty()) << "chosen once, not for good";
    EXPECT_EQ(conflicts, 4);
}

// A load only hands the copy over: until the game takes it, saves write nothing over it and keep
// this computer's newest game beside it, under one name per question.
TEST_F(WebDavTest, ACopyHandedOverButNotTakenIsNeverWrittenOver) {
    // The version offered by a load is kept apart from the version seen. This test saves while an
    // offer is open, then while a newer copy replaces it, and last after the copy is taken.
    SignIn();
    int conflicts = 0;
    cloud.SetOnConflict([&] { ++conflicts; });
    auto besideAs = [&](std::string_view block, bool first) {
        EXPECT_EQ(net.next().method, "PUT");
        EXPECT_TRUE(net.next().url.starts_with("http://dav.test/u/edgefall/sdc.bin.conflict-"))
            << net.next().url;
        // The first block beside a copy creates the file. Later ones for the same copy must
        // replace it, so they go without the header, which would make the server refuse them.
        EXPECT_EQ(HeaderOf(net.next(), "If-None-Match"), first ? "*" : "");
        EXPECT_EQ(net.next().body, block);
        // Copied before Answer, which removes the request it belongs to.
        const std::string url = net.next().url;
        net.Answer(201);
        return url;
    };
    cloud.LoadFromCloud(nullptr, nullptr);
    net.Answer(200, {{"etag", "\"theirs\""}}, "their game"); // the game here stays: nobody took it
    // The ETag equals the one the load brought, but without TakeLoadedCopy that gives no right to
    // write over the copy.
    SaveOnto("mine-1", "\"theirs\"");
    const std::string first = besideAs("mine-1", true);
    SaveOnto("mine-2", "\"theirs\"");
    EXPECT_EQ(besideAs("mine-2", false), first) << "the newest game replaces the older one beside it";
    EXPECT_EQ(conflicts, 0) << "the copy is before the player already";
    EXPECT_EQ(cloud.counters().saves, 0);

    // The other computer saves again: a new question, and a new copy beside the new one.
    SaveOnto("mine-3", "\"newer\"");
    const std::string second = besideAs("mine-3", true);
    // "newer" is a different copy from the one offered, so the game kept beside the old copy stays
    // under its own name.
    EXPECT_NE(second, first);
    EXPECT_EQ(conflicts, 1);
    SaveOnto("mine-4", "\"newer\"");
    EXPECT_EQ(besideAs("mine-4", false), second);
    EXPECT_EQ(conflicts, 1) << "asked once per copy";

    // Taken at last: the next save goes over the copy taken, and nothing more is kept beside it.
    cloud.LoadFromCloud(nullptr, nullptr);
    net.Answer(200, {{"etag", "\"newer\""}}, "newer game");
    cloud.TakeLoadedCopy();
    // The same ETag that sent "mine-4" beside the copy now lets "taken" go over it: only
    // TakeLoadedCopy in between made the difference.
    SaveOnto("taken", "\"newer\"");
    ASSERT_EQ(net.next().method, "PUT");
    EXPECT_EQ(net.next().url, "http://dav.test/u/edgefall/sdc.bin");
    EXPECT_EQ(HeaderOf(net.next(), "If-Match"), "\"newer\"");
    net.Answer(204, {{"etag", "\"t\""}});
    EXPECT_EQ(cloud.counters().saves, 1);
    EXPECT_TRUE(net.pending.empty());
}

// Through the game's own load: a game ahead of the cloud copy, with nobody to choose, stays, and
// its saves never go over the copy it turned down; a game behind takes the copy and saves over it.
TEST_F(WebDavTest, TheGameDecidesWhetherALoadedCopyIsTaken) {
    // The load goes through the game's database here, so the requests come from the managed
    // service and not from cloud.
    SignedInManagedService();
    db().SetCloudChooser(nullptr);
    // Two snapshots are made from one store, at level 2 and at level 9. The game is then set to
    // level 5, so one cloud copy is behind it and the other ahead.
    E_User::GetEntity(0).f_level(2);
    const std::vector<uint8_t> behind = store().SaveState();
    E_User::GetEntity(0).f_level(9);
    const std::vector<uint8_t> ahead = store().SaveState();

    E_User::GetEntity(0).f_level(5);
    db().LoadFromCloud(nullptr, nullptr);
    net.Answer(200, {{"etag", "\"two\""}}, std::string(behind.begin(), behind.end()));
    EXPECT_EQ(E_User::GetEntity(0).f_level(), 5);
    // A save of the game also starts a cloud save, which is why a HEAD is waiting afterwards.
    db().Save();
    ASSERT_EQ(net.next().method, "HEAD");
    net.Answer(200, {{"etag", "\"two\""}});
    ASSERT_EQ(net.next().method, "PUT");
    // The ETag "two" matches the copy offered, but the game stayed at level 5 and did not take it,
    // so the block goes to another address.
    EXPECT_NE(net.next().url, "http://dav.test/edgefall/sdc.bin") << "the level 2 copy turned down stays";
    net.Answer(201);

    db().LoadFromCloud(nullptr, nullptr);
    net.Answer(200, {{"etag", "\"nine\""}}, std::string(ahead.begin(), ahead.end()));
    EXPECT_EQ(E_User::GetEntity(0).f_level(), 9);
    // A run that ends here has not saved the copy taken: the next one, starting from the save file,
    // must not go over the cloud copy with it.
    auto nextRun = [&] {
        // Sends nothing: configuring a fresh service is enough to read the version a next run
        // would start with.
        WebDavCloudService next{net};
        next.Configure("http://dav.test", "player", "pw");
        return next.lastETag();
    };
    // This run itself knows "nine", as the If-Match below shows, but the stored version is empty
    // until a save succeeds. A run starting now from the old save file would meet the cloud copy
    // as one never seen.
    EXPECT_EQ(nextRun(), "");
    db().Save();
    net.Answer(200, {{"etag", "\"nine\""}});
    ASSERT_EQ(net.next().method, "PUT");
    EXPECT_EQ(net.next().url, "http://dav.test/edgefall/sdc.bin");
    EXPECT_EQ(HeaderOf(net.next(), "If-Match"), "\"nine\"");
    net.Answer(204, {{"etag", "\"ten\""}});
    EXPECT_TRUE(net.pending.empty());
    EXPECT_EQ(nextRun(), "\"ten\"") << "saved here and there alike: the next run builds on it";
}

// A write that got no answer may have landed: the next save finds out by the bytes whether the
// changed copy is that write or another computer's.
TEST_F(WebDavTest, AnUnansweredWriteIsTakenForOursOnlyByItsBytes) {
    // A timeout does not say whether the write arrived. The service keeps what it tried to write,
    // and when the next HEAD shows an unknown version it fetches the copy and compares the two
    // before it speaks of a conflict.
    SignIn();
    int conflicts = 0;
    cloud.SetOnConflict([&] { ++conflicts; });
    cloud.SaveToCloud(Bytes("mine-1"));
    net.Answer(404); // the first copy
    ASSERT_EQ(net.next().method, "PUT");
    net.Error("timed out");
    // "landed" was never seen, which would normally be a conflict. The GET that follows finds
    // "mine-1", the very block of the unanswered write, so "mine-2" may go over it.
    SaveOnto("mine-2", "\"landed\"");
    ASSERT_EQ(net.next().method, "GET");
    net.Answer(200, {{"etag", "\"landed\""}}, "mine-1");
    ASSERT_EQ(net.next().method, "PUT");
    EXPECT_EQ(net.next().url, "http://dav.test/u/edgefall/sdc.bin");
    EXPECT_EQ(HeaderOf(net.next(), "If-Match"), "\"landed\"");
    net.Answer(204, {{"etag", "\"v2\""}});
    EXPECT_EQ(conflicts, 0);

    SaveOnto("mine-3", "\"v2\"");
    net.Error("connection cut");
    // The same start with the other outcome: "their game" is not "mine-3", so the copy belongs to
    // another computer and "mine-4" is kept beside it.
    SaveOnto("mine-4", "\"other\"");
    ASSERT_EQ(net.next().method, "GET");
    net.Answer(200, {{"etag", "\"other\""}}, "their game");
    ASSERT_EQ(net.next().method, "PUT");
    EXPECT_TRUE(net.next().url.starts_with("http://dav.test/u/edgefall/sdc.bin.conflict-")) << net.next().url;
    net.Answer(201);
    EXPECT_EQ(conflicts, 1);
    // Only "mine-2" was confirmed by an answer. "mine-1" did land, but a write that timed out is
    // not counted as a save.
    EXPECT_EQ(cloud.counters().saves, 1);
    EXPECT_TRUE(net.pending.empty());

    // A quit that gave up waiting on the write (its answer never delivered): the next run knows.
    WebDavCloudService before{net};
    before.Configure("http://dav.test/u", "player", "pw");
    before.SignIn(nullptr, nullptr);
    net.Answer(207);
    // The version on record is "v2" while the cloud holds "other". The choice lets the next block
    // go over that copy, so that its PUT can be left unanswered.
    before.KeepThisComputersCopy();
    before.SaveToCloud(Bytes("last-of-run"));
    net.Answer(200, {{"etag", "\"other\""}});
    ASSERT_EQ(net.next().method, "PUT");
    // Drops the callbacks without running them, so this service never learns how its last write
    // ended.
    net.pending.clear(); // the quit gave up waiting: never answered
    WebDavCloudService next{net};
    next.Configure("http://dav.test/u", "player", "pw");
    next.SignIn(nullptr, nullptr);
    net.Answer(207);
    next.SaveToCloud(Bytes("next-run"));
    // The record of the unanswered write has to survive the service object: next never sent
    // "last-of-run", yet it must know to compare the copy with it.
    net.Answer(200, {{"etag", "\"landed-late\""}});
    ASSERT_EQ(net.next().method, "GET");
    net.Answer(200, {{"etag", "\"landed-late\""}}, "last-of-run");
    ASSERT_EQ(net.next().method, "PUT");
    EXPECT_EQ(net.next().url, "http://dav.test/u/edgefall/sdc.bin");
    EXPECT_EQ(HeaderOf(net.next(), "If-Match"), "\"landed-late\"");
    net.Answer(204, {{"etag", "\"n\""}});
    EXPECT_TRUE(net.pending.empty());
}

// A save can fail at its HEAD or at its PUT, and each has its own log line. After every case the
// service must be free again, since the next case saves through the same object.
TEST_F(WebDavTest, AFailedSaveIsLoggedWithItsStatusAndTheNextSaveStillGoes) {
    SignIn();
    struct Case {
        // When set, the HEAD is answered with 404 first, so the save gets as far as its PUT and
        // the status below belongs to that.
        bool atPut;
        int status;
        std::string error;
        std::string line;
    };
    for (const Case& c :
         std::vector<Case>{{false, 401, "", "게임 세이브 공간 열기 실패... : 401"},
                           {false, 403, "", "게임 세이브 공간 열기 실패... : 403"},
                           {false, 0, "timed out", "게임 세이브 공간 열기 실패... : no answer (timed out)"},
                           {true, 401, "", "게임 저장 실패. : 401"},
                           {true, 403, "", "게임 저장 실패. : 403"},
                           {true, 404, "", "게임 저장 실패. : 404"}, // the folder removed
                           {true, 409, "", "게임 저장 실패. : 409"},
                           {true, 507, "", "게임 저장 실패. : 507"},
                           {true, 0, "connection cut", "게임 저장 실패. : no answer (connection cut)"}}) {
        SCOPED_TRACE(c.line);
        // Taken before each save because the counter runs on through all cases.
        const int failures = cloud.counters().failures;
        cloud.SaveToCloud(Bytes("block"));
        if (c.atPut) net.Answer(404);
        net.Answer(c.status, {}, {}, c.error);
        // A failed save is not tried again by itself; the next one comes from the next
        // SaveToCloud.
        EXPECT_TRUE(net.pending.empty());
        EXPECT_TRUE(log.Contains(Log::Level::Error, c.line));
        EXPECT_EQ(cloud.counters().failures, failures + 1);
        EXPECT_FALSE(cloud.saveInFlight());
    }
    EXPECT_EQ(cloud.counters().saves, 0);
}

// Signing out does not pull a request back from the transport. The service has to ignore the
// answer when it comes, or it would go on to write for a session that has ended.
TEST_F(WebDavTest, SignedOutSavesStayLocalAndLateAnswersAreDropped) {
    cloud.SaveToCloud(Bytes("block"));
    EXPECT_TRUE(net.pending.empty());
    EXPECT_TRUE(log.Contains(Log::Level::Warning, ">> 로그인이 안 되어 있음"));

    SignIn();
    cloud.SaveToCloud(Bytes("block"));
    cloud.SignOut();
    net.Answer(404); // the HEAD of the signed-in session
    EXPECT_TRUE(net.pending.empty()) << "no PUT after signing out";
}

// A load succeeds only on a 200 with a body. A missing copy and an empty one fail quietly, other
// statuses and no answer are also reported, and a load while signed out fails without a request.
TEST_F(WebDavTest, LoadsHandTheBlockOnAndEveryOtherAnswerIsAFailedLoad) {
    SignIn();
    std::vector<uint8_t> got;
    int failed = 0;
    auto load = [&] {
        // The bytes are copied out in the callback because a span only views them.
        cloud.LoadFromCloud([&](std::span<const uint8_t> b) { got.assign(b.begin(), b.end()); },
                            [&] { ++failed; });
    };
    load();
    EXPECT_TRUE(log.Contains(Log::Level::Info, "WebDavCloudService::LoadFromCloud"));
    EXPECT_EQ(net.next().method, "GET");
    EXPECT_EQ(net.next().url, "http://dav.test/u/edgefall/sdc.bin");
    {
        // The server's time of the copy, read in the player's zone (here pinned to UTC).
        const char* zone = std::getenv("TZ");
        // Copied because setenv below may overwrite the text zone points to; afterwards the
        // pointer only tells whether TZ was set at all.
        const std::string before = zone ? zone : "";
        ::setenv("TZ", "UTC0", 1);
        ::tzset();
        net.Answer(200, {{"etag", "\"s\""}, {"last-modified", "Thu, 24 Dec 2026 16:52:15 GMT"}}, "saved");
        // Shown to the minute: 16:52:15 becomes 16:52.
        EXPECT_EQ(cloud.loadedCopyTime(), "2026-12-24 16:52");
        // A text that is no HTTP date gives an empty time rather than a wrong one.
        EXPECT_EQ(WebDavCloudService::LocalTimeOfHttpDate("yesterday"), "");
        if (zone)
            ::setenv("TZ", before.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    EXPECT_EQ(got, Bytes("saved"));
    // The load fills only the offered version; taking the copy moves it to the version seen and
    // clears the offer.
    EXPECT_EQ(cloud.offeredETag(), "\"s\"");
    EXPECT_EQ(cloud.lastETag(), "") << "handed over, not yet taken";
    cloud.TakeLoadedCopy();
    EXPECT_EQ(cloud.lastETag(), "\"s\"");
    EXPECT_EQ(cloud.offeredETag(), "");
    EXPECT_TRUE(log.Contains(Log::Level::Info, "클라우드에서 게임 불러오기 성공!"));

    // Nothing saved yet (first sign-in): a failed load, not a crash.
    load();
    net.Answer(404);
    load();
    net.Answer(200, {{"etag", "\"e\""}}, "");
    // One for the 404 and one for the empty body, neither of which goes to the crash report.
    EXPECT_EQ(failed, 2);
    EXPECT_TRUE(crashes.empty());

    for (int status : {401, 403, 500}) {
        load();
        net.Answer(status);
        EXPECT_TRUE(Crashed("Failed - OpenSavedGameForLoading", std::to_string(status)));
        EXPECT_TRUE(log.Contains(Log::Level::Error,
                                 "클라우드에서 게임 불러오기 실패... : " + std::to_string(status)));
    }
    load();
    net.Error("timed out");
    EXPECT_TRUE(Crashed("Failed - OpenSavedGameForLoading", "no answer (timed out)"));
    // The two quiet failures, the three statuses and the timeout make 6; the signed-out load below
    // makes 7.
    EXPECT_EQ(failed, 6);
    EXPECT_EQ(got, Bytes("saved"));

    cloud.SignOut();
    load();
    EXPECT_TRUE(net.pending.empty());
    EXPECT_EQ(failed, 7);
}

// A 200 does not prove that the body is a save, as with a login or error page. Such a body must
// count as a failed load and leave the store the same byte for byte.
TEST_F(WebDavTest, ACloudBodyThatIsNotASaveBlockLeavesTheGameAsItWas) {
    SignedInManagedService();
    const std::vector<uint8_t> before = store().SaveState();
    for (std::string body : {std::string("<html>not found</html>"), std::string()}) {
        int ok = 0, failed = 0;
        db().LoadFromCloud([&] { ++ok; }, [&] { ++failed; });
        net.Answer(200, {}, body);
        EXPECT_EQ(ok, 0);
        EXPECT_EQ(failed, 1);
        EXPECT_EQ(store().SaveState(), before);
    }
    // A real block goes in.
    int ok = 0;
    db().LoadFromCloud([&] { ++ok; }, nullptr);
    const std::vector<uint8_t> block = store().SaveState();
    net.Answer(200, {}, std::string(block.begin(), block.end()));
    EXPECT_EQ(ok, 1);
}

// A post is a chain of its own: GET the board, merge the record, PUT it under the board's ETag,
// then GET it again to see that the record is really there. A failure at any of these steps is
// played through below.
TEST_F(WebDavTest, TheMaxDamageBoardIsReadChangedAndWrittenWithTheETagRule) {
    cloud.PostToLeaderBoard("max_damage", 10);
    EXPECT_TRUE(net.pending.empty()) << "signed out: skipped";
    SignIn();
    cloud.PostToLeaderBoard("max_stage", 5);
    EXPECT_TRUE(net.pending.empty());
    // An unknown board is reported and not sent, even when signed in.
    EXPECT_TRUE(Crashed("Invalid key is passed : max_stage", ""));

    cloud.SetPlayerName("Ann");
    cloud.PostToLeaderBoard("max_damage", 1000);
    EXPECT_EQ(net.next().url, "http://dav.test/u/edgefall/leaderboard-max_damage.json");
    // No board yet, so it is created under the same If-None-Match rule as the first save.
    net.Answer(404);
    ASSERT_EQ(net.next().method, "PUT");
    EXPECT_EQ(HeaderOf(net.next(), "If-None-Match"), "*");
    std::vector<WebDavCloudService::LeaderboardEntry> board;
    ASSERT_TRUE(WebDavCloudService::ParseLeaderboard(net.next().body, board));
    ASSERT_EQ(board.size(), 1u);
    EXPECT_EQ(board[0].name, "Ann");
    EXPECT_EQ(board[0].record, 1000);
    net.Answer(201);
    EXPECT_FALSE(log.Contains(Log::Level::Info, "PostMaxDamageToLeaderBoard"))
        << "not before it is read back";
    ASSERT_EQ(net.next().method, "GET");
    net.Answer(200, {{"etag", "\"b0\""}}, WebDavCloudService::LeaderboardJson({{"Ann", 1000, 1}}));
    EXPECT_TRUE(log.Contains(Log::Level::Info, "PostMaxDamageToLeaderBoard - success (True)"));

    // Someone else posted meanwhile: the write is refused, the board read again and merged.
    const std::string two = WebDavCloudService::LeaderboardJson({{"Ann", 1000, 1}, {"Bob", 5000, 2}});
    cloud.PostToLeaderBoard("max_damage", 2000);
    net.Answer(200, {{"etag", "\"b1\""}}, WebDavCloudService::LeaderboardJson({{"Ann", 1000, 1}}));
    EXPECT_EQ(HeaderOf(net.next(), "If-Match"), "\"b1\"");
    // The merge made from "b1" is thrown away. The board is read again and the record merged into
    // what is there now, so Bob's entry survives.
    net.Answer(412);
    ASSERT_EQ(net.next().method, "GET");
    net.Answer(200, {{"etag", "\"b2\""}}, two);
    EXPECT_EQ(HeaderOf(net.next(), "If-Match"), "\"b2\"");
    ASSERT_TRUE(WebDavCloudService::ParseLeaderboard(net.next().body, board));
    ASSERT_EQ(board.size(), 2u);
    // Entries are ordered from the highest record down: Bob with 5000, then Ann, raised from 1000
    // to 2000 in her own entry.
    EXPECT_EQ(board[0].name, "Bob");
    EXPECT_EQ(board[1].record, 2000);
    net.Answer(204);
    // Read back, and written over by a poster the server let through: posted again.
    net.Answer(200, {{"etag", "\"b3\""}}, WebDavCloudService::LeaderboardJson({{"Cy", 7000, 3}}));
    // The board read back lacks Ann, so her record was lost. The content just read serves as the
    // base for the next PUT, without another GET in between.
    ASSERT_EQ(net.next().method, "PUT");
    ASSERT_TRUE(WebDavCloudService::ParseLeaderboard(net.next().body, board));
    ASSERT_EQ(board.size(), 2u);
    EXPECT_EQ(board[1].name, "Ann");
    net.Answer(204);
    net.Answer(200, {}, WebDavCloudService::LeaderboardJson({{"Cy", 7000, 3}, {"Ann", 2000, 4}}));
    EXPECT_TRUE(net.pending.empty());

    // A lower record changes nothing; endless conflicts give up; a board not ours is left alone.
    cloud.PostToLeaderBoard("max_damage", 10);
    net.Answer(200, {{"etag", "\"b3\""}}, two);
    EXPECT_TRUE(net.pending.empty());
    // The failure line looked for below can then only come from the post that gives up.
    log.Clear();
    cloud.PostToLeaderBoard("max_damage", 9000);
    // Each try takes one GET and one PUT, and every PUT is refused. After the last one the post
    // must end, with nothing left in the queue.
    for (int i = 0; i < WebDavCloudService::LEADERBOARD_TRIES; ++i) {
        net.Answer(200, {{"etag", "\"x\""}}, two);
        net.Answer(412);
    }
    EXPECT_TRUE(net.pending.empty());
    EXPECT_TRUE(log.Contains(Log::Level::Info, "PostMaxDamageToLeaderBoard - success (False)"));
    // One body is not JSON, the other is JSON with a number for a name. No PUT follows in either
    // case, because writing would destroy a file the service cannot read.
    for (std::string body : {std::string("{oops"), std::string("{\"entries\": [{\"name\": 3}]}")}) {
        cloud.PostToLeaderBoard("max_damage", 9000);
        net.Answer(200, {{"etag", "\"x\""}}, body);
        EXPECT_TRUE(net.pending.empty());
    }
    // A status other than 412 ends the post at once instead of reading again. The second round
    // depends on this, as its first answer must reach a fresh GET.
    for (int status : {401, 507}) {
        cloud.PostToLeaderBoard("max_damage", 9000);
        net.Answer(200, {{"etag", "\"x\""}}, two);
        net.Answer(status);
    }
    cloud.PostToLeaderBoard("max_damage", 9000);
    net.Error("timed out");
    EXPECT_TRUE(net.pending.empty());
}

TEST_F(WebDavTest, TheBoardShowsTheTopEntriesOrAsksToSignIn) {
    std::vector<std::string> notices;
    CloudServiceManager::Instance().SetNotice([&](std::string_view k) { notices.emplace_back(k); });
    std::vector<WebDavCloudService::LeaderboardEntry> shown;
    int shows = 0;
    // Counts the calls as well as keeping the entries, because an empty board that is shown and a
    // board that is not shown would otherwise look the same.
    cloud.SetOnLeaderboard([&](const auto& top) {
        shown = top;
        ++shows;
    });
    // Signed out, the player gets the notice and no request goes out.
    cloud.ShowLeaderboard();
    EXPECT_EQ(notices, std::vector<std::string>{"TOAST_LEADERBOARD_LOGIN"});
    EXPECT_TRUE(net.pending.empty());

    SignIn();
    std::vector<WebDavCloudService::LeaderboardEntry> many;
    // Records 0 to 1400 in rising order, so the service has to sort them: the best is p14 and the
    // tenth is p5 with 500.
    for (int i = 0; i < 15; ++i)
        many.push_back({"p" + std::to_string(i), i * 100, i});
    cloud.ShowLeaderboard();
    net.Answer(200, {}, WebDavCloudService::LeaderboardJson(many));
    ASSERT_EQ(shown.size(), WebDavCloudService::LEADERBOARD_TOP);
    EXPECT_EQ(shown[0].name, "p14");
    EXPECT_EQ(shown[9].record, 500);

    cloud.ShowLeaderboard();
    // A missing board is shown as an empty one, while the 403 below shows nothing. That is why
    // shows stands at 2 after three signed-in requests.
    net.Answer(404); // nobody posted yet
    EXPECT_TRUE(shown.empty());
    cloud.ShowLeaderboard();
    net.Answer(403);
    EXPECT_EQ(shows, 2);
    EXPECT_EQ(notices.size(), 1u);
}

// The Ranking button posts and shows at once: the board read beside the post used to miss the
// record being written and show an empty board.
TEST_F(WebDavTest, TheBoardAskedForDuringAPostIsReadAfterIt) {
    std::vector<WebDavCloudService::LeaderboardEntry> shown;
    int shows = 0;
    cloud.SetOnLeaderboard([&](const auto& top) {
        shown = top;
        ++shows;
    });
    SignIn();
    cloud.SetPlayerName("Ann");
    // 2026-12-24 12:00 UTC: the board holds Unix time, which it shows as such.
    TimeUtil::SetClock(
        [] { return std::chrono::system_clock::time_point(std::chrono::seconds(1798113600)); });
    cloud.PostToLeaderBoard("max_damage", 1000);
    // Asked for while the post is under way, so it is held until the whole post is over and not
    // just its first request.
    cloud.ShowLeaderboard();
    ASSERT_EQ(net.pending.size(), 1u) << "only the post's read goes out";
    net.Answer(404);
    ASSERT_EQ(net.next().method, "PUT");
    std::vector<WebDavCloudService::LeaderboardEntry> posted;
    ASSERT_TRUE(WebDavCloudService::ParseLeaderboard(net.next().body, posted));
    ASSERT_EQ(posted.size(), 1u);
    // The clock gives seconds and the board keeps milliseconds: 1798113600 becomes 1798113600000.
    EXPECT_EQ(posted[0].time, 1798113600000);
    // The clock is shared by the whole program, so it is given back as soon as the entry has its
    // time.
    TimeUtil::SetClock({});
    net.Answer(201);
    ASSERT_EQ(net.next().method, "GET"); // the post reads its record back
    net.Answer(200, {{"etag", "\"b0\""}}, WebDavCloudService::LeaderboardJson({{"Ann", 1000, 1}}));
    // The read-back belongs to the post and is not passed on to the screen; the board gets a GET
    // of its own.
    EXPECT_EQ(shows, 0);
    ASSERT_EQ(net.pending.size(), 1u) << "now the board is read";
    net.Answer(200, {{"etag", "\"b0\""}}, WebDavCloudService::LeaderboardJson({{"Ann", 1000, 1}}));
    ASSERT_EQ(shows, 1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].name, "Ann");

    // A post that fails still lets the board open; a sign-out forgets a board asked for.
    cloud.PostToLeaderBoard("max_damage", 2000);
    cloud.ShowLeaderboard();
    // The post ends here without a PUT, and the waiting board is still read.
    net.Error("timed out");
    ASSERT_EQ(net.pending.size(), 1u);
    net.Answer(200, {}, WebDavCloudService::LeaderboardJson({{"Ann", 1000, 1}}));
    EXPECT_EQ(shows, 2);
    cloud.PostToLeaderBoard("max_damage", 3000);
    cloud.ShowLeaderboard();
    cloud.SignOut();
    // This answers the post's GET after the sign-out: it leads to no PUT, and the board asked for
    // is not read either.
    net.Answer(404);
    EXPECT_TRUE(net.pending.empty());
    EXPECT_EQ(shows, 2);
}

// --- against real servers ------------------------------------------------------------------------

std::string Base64(std::string_view in) {
    static constexpr char T[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Three bytes make 24 bits, read as four letters of 6 bits. A single "M" is 0x4D0000, which
    // gives 19 and 16, so "TQ" and two padding signs: "TQ==".
    for (size_t i = 0; i < in.size(); i += 3) {
        // Through uint8_t first, as a plain char may be signed and a byte above 127 would
        // otherwise fill the upper bits with ones.
        uint32_t n = uint32_t(uint8_t(in[i])) << 16;
        if (i + 1 < in.size()) n |= uint32_t(uint8_t(in[i + 1])) << 8;
        if (i + 2 < in.size()) n |= uint8_t(in[i + 2]);
        out += T[(n >> 18) & 63];
        out += T[(n >> 12) & 63];
        // The third and fourth letters exist only if the second and third bytes do; otherwise they
        // are padding.
        out += i + 1 < in.size() ? T[(n >> 6) & 63] : '=';
        out += i + 2 < in.size() ? T[n & 63] : '=';
    }
    return out;
}

// Passes requests to the real client; PUTs can be held back to let another computer write first.
class HoldingTransport final : public http::ITransport {
  public:
    explicit HoldingTransport(http::ITransport& to) : m_To(to) {}
    void Send(http::Request request, http::Callback done) override {
        // Only PUTs stop here. The HEAD passes, so a service whose PUT is held has already
        // compared the versions and decided to write.
        if (holdPuts && request.method == "PUT") {
            held.push_back({std::move(request), std::move(done)});
            return;
        }
        m_To.Send(std::move(request), std::move(done));
    }
    // Sends the held PUTs in the order they came and lets later ones through, including the one
    // that keeps a refused block beside the copy.
    void Release() {
        for (auto& p : held)
            m_To.Send(std::move(p.request), std::move(p.done));
        held.clear();
        holdPuts = false;
    }
    // Off at the start, so that sign-in and load go through undisturbed.
    bool holdPuts = false;
    std::vector<FakeTransport::Pending> held;

  private:
    // Only referred to, so the real client must outlive this object.
    http::ITransport& m_To;
};

// Runs each test once per kind of server, over real sockets. Services made in a test share one
// client and stand for separate computers.
class WebDavServerTest : public DataTest, public ::testing::WithParamInterface<DavServerKind> {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        // A skip in SetUp leaves out the test body, but TearDown still runs, so it has to cope
        // with a server that was never started.
        if (!WebDavServer::Installed(GetParam()))
            GTEST_SKIP() << "server not installed (scripts/setup installs it)";
        ASSERT_TRUE(server.Start()) << server.why();
        Application::SetPersistentDataPath(dir);
        PlayerPrefs::Unload();
    }
    void TearDown() override {
        // The services are locals of the test body and are gone by now, so the client is reset
        // before anything else can touch their callbacks.
        client.Reset();
        server.Stop();
        PlayerPrefs::Unload();
        DataTest::TearDown();
    }
    // The network is real: wait on it, bounded, pumping as the frames would.
    bool PumpUntil(const std::function<bool()>& done) {
        // 5000 rounds of 2 ms, so it gives up after 10 seconds or a little more and returns false
        // instead of hanging the test run.
        for (int i = 0; i < 5000; ++i) {
            client.Pump();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    bool Idle() {
        // Waits for whole chains, not single requests: a follow-up sent from a callback during
        // Pump is in flight again before the count is looked at.
        return PumpUntil([&] { return client.inFlight() == 0; });
    }
    // Tells a build without a network layer by the fixed error its client gives. Any other result
    // counts as real, even no answer at all, so a server in trouble makes the tests fail and not
    // skip.
    bool RealClient() {
        http::Request r;
        r.method = "OPTIONS";
        r.url = server.address() + "/";
        http::Response got;
        bool answered = false;
        client.Send(r, [&](const http::Response& a) {
            got = a;
            answered = true;
        });
        PumpUntil([&] { return answered; });
        return !(got.status == 0 && got.error == "this build has no network layer");
    }
    // The assertion leaves only this helper, so the calling test goes on after a failed sign-in.
    void Computer(WebDavCloudService& c) {
        c.Configure(server.address(), WebDavServer::USER, WebDavServer::PASSWORD);
        bool ok = false;
        c.SignIn([&] { ok = true; }, nullptr);
        ASSERT_TRUE(PumpUntil([&] { return ok; })) << "sign-in";
    }
    // Builds the request by hand, so the server can be checked without the HTTP client. HTTP/1.0
    // lets the server close the connection after its answer, and Content-Length: 0 says that no
    // body follows.
    std::string Raw(std::string_view method, std::string_view path, bool auth) {
        std::string head = std::string(method) + " " + std::string(path) + " HTTP/1.0\r\nHost: 127.0.0.1\r\n";
        if (auth)
            head += "Authorization: Basic " +
                    Base64(std::string(WebDavServer::USER) + ":" + WebDavServer::PASSWORD) + "\r\n";
        // Without this header a PROPFIND asks for the whole tree below the path.
        if (method == "PROPFIND") head += "Depth: 0\r\n";
        return head + "Content-Length: 0\r\n\r\n";
    }
    WebDavServer server{GetParam()};
    http::Client client;
};

// Checks the server setup itself, not the service, and so runs even in a build without the HTTP
// client. The folder has to be made before the last request can find it.
TEST_P(WebDavServerTest, TheServerAsksForThePasswordAndServesDav) {
    EXPECT_EQ(RawStatus(server.port(), Raw("PROPFIND", "/", false)), 401);
    EXPECT_EQ(RawStatus(server.port(), Raw("PROPFIND", "/", true)), 207);
    EXPECT_EQ(RawStatus(server.port(), Raw("MKCOL", "/edgefall/", true)), 201);
    EXPECT_EQ(RawStatus(server.port(), Raw("PROPFIND", "/edgefall/", true)), 207);
}

TEST_P(WebDavServerTest, SignInSaveAndLoadOnAnotherComputer) {
    if (!RealClient()) GTEST_SKIP() << "the HTTP client is not in this build yet";
    WebDavCloudService wrong{client};
    wrong.Configure(server.address(), WebDavServer::USER, "not-the-password");
    int failed = 0;
    wrong.SignIn(nullptr, [&] { ++failed; });
    // The request takes real time, so the count is waited for and not checked at once.
    ASSERT_TRUE(PumpUntil([&] { return failed == 1; }));

    WebDavCloudService a{client};
    Computer(a);
    EXPECT_TRUE(std::filesystem::is_directory(server.root() / "edgefall"));
    const std::vector<uint8_t> block = store().SaveState();
    a.SaveToCloud(block);
    ASSERT_TRUE(Idle());
    // The first save must leave a version that the second one recognises, weak or not; otherwise
    // the computer would run into a conflict with its own copy.
    a.SaveToCloud(Bytes("second block")); // within the second: Apache's ETag is weak
    ASSERT_TRUE(Idle());
    EXPECT_EQ(a.counters().saves, 2);
    EXPECT_EQ(a.counters().conflicts, 0);

    WebDavCloudService b{client};
    Computer(b);
    std::vector<uint8_t> got;
    b.LoadFromCloud([&](std::span<const uint8_t> bytes) { got.assign(bytes.begin(), bytes.end()); }, nullptr);
    // Waits for the bytes themselves, as a load has more to show than an idle client.
    ASSERT_TRUE(PumpUntil([&] { return !got.empty(); }));
    EXPECT_EQ(got, Bytes("second block"));
}

TEST_P(WebDavServerTest, AServerGoneDownFailsEveryRequestAndNothingWaitsOnIt) {
    if (!RealClient()) GTEST_SKIP() << "the HTTP client is not in this build yet";
    WebDavCloudService a{client};
    Computer(a);
    a.SaveToCloud(Bytes("kept"));
    ASSERT_TRUE(Idle());
    // Kept to show at the end that failed requests do not change the version seen.
    const std::string seen = a.lastETag();
    server.Stop();
    // Started only after the server is gone, so the lines found below belong to the failures.
    Log::Capture log;
    int failed = 0;
    a.SaveToCloud(Bytes("lost"));
    a.LoadFromCloud(nullptr, [&] { ++failed; });
    a.SignIn(nullptr, [&] { ++failed; });
    // The load and the sign-in each raise the count, but a save has no failure callback, so the
    // client must be idle as well.
    ASSERT_TRUE(PumpUntil([&] { return failed == 2 && client.inFlight() == 0; }));
    // Only the start of the reason is checked, as the text after it depends on the client.
    EXPECT_TRUE(log.Contains(Log::Level::Error, "게임 세이브 공간 열기 실패... : no answer"));
    EXPECT_TRUE(log.Contains(Log::Level::Error, "클라우드에서 게임 불러오기 실패... : no answer"));
    // Save, load and sign-in each add one.
    EXPECT_EQ(a.counters().failures, 3);
    EXPECT_EQ(a.lastETag(), seen);
}

TEST_P(WebDavServerTest, TwoComputersNeverOverwriteEachOtherBlindly) {
    if (!RealClient()) GTEST_SKIP() << "the HTTP client is not in this build yet";
    WebDavCloudService a{client}, b{client};
    // Both sign in before either saves, so neither starts with a version the other one stored.
    Computer(a);
    Computer(b);
    a.SaveToCloud(Bytes("a1"));
    ASSERT_TRUE(Idle());
    bool loaded = false;
    b.LoadFromCloud([&](std::span<const uint8_t>) { loaded = true; }, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return loaded; }));
    // Without this b would have been offered a1 but not have taken it, and its save would be kept
    // beside it.
    b.TakeLoadedCopy();
    b.SaveToCloud(Bytes("b1"));
    ASSERT_TRUE(Idle());
    EXPECT_EQ(b.counters().saves, 1);

    // A still holds the version before b1: its save is held back, b1 stays.
    a.SaveToCloud(Bytes("a2"));
    ASSERT_TRUE(Idle());
    EXPECT_EQ(a.counters().conflicts, 1);
    // Read from the server's folder on disk, so the check does not lean on the service being
    // tested.
    std::ifstream in(server.root() / "edgefall" / "sdc.bin");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "b1");
}

TEST_P(WebDavServerTest, AWriteBetweenOurLookAndOurPutIsRefusedWhereTheServerHonoursIfMatch) {
    if (GetParam() == DavServerKind::Rclone)
        GTEST_SKIP() << "rclone ignores If-Match: only the compare guards it";
    if (!RealClient()) GTEST_SKIP() << "the HTTP client is not in this build yet";
    // An old copy, so its ETag is strong and If-Match is sent.
    std::filesystem::create_directories(server.root() / "edgefall");
    // The file is made behind the service's back and dated an hour ago below, since a file changed
    // within the last moment may get a weak ETag, which is not sent as If-Match.
    std::ofstream(server.root() / "edgefall" / "sdc.bin") << "old";
    std::filesystem::last_write_time(server.root() / "edgefall" / "sdc.bin",
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    // Written by hand, so open to the user a root-started server serves as.
    std::filesystem::permissions(server.root() / "edgefall", std::filesystem::perms::all);
    std::filesystem::permissions(server.root() / "edgefall" / "sdc.bin",
                                 std::filesystem::perms::owner_all | std::filesystem::perms::group_all |
                                     std::filesystem::perms::others_read |
                                     std::filesystem::perms::others_write);
    // Only a goes through the holding transport; b writes straight to the server.
    HoldingTransport aNet{client};
    WebDavCloudService a{aNet}, b{client};
    for (WebDavCloudService* c : {&a, &b}) {
        Computer(*c);
        bool loaded = false;
        c->LoadFromCloud([&](std::span<const uint8_t>) { loaded = true; }, nullptr);
        ASSERT_TRUE(PumpUntil([&] { return loaded; }));
        // Both now know the version of "old", so both will find their HEAD in order and try to
        // write over it.
        c->TakeLoadedCopy();
    }
    aNet.holdPuts = true;
    a.SaveToCloud(Bytes("a"));
    // Once the PUT is held, a has looked and found "old" unchanged, which is exactly the moment b
    // has to write.
    ASSERT_TRUE(PumpUntil([&] { return !aNet.held.empty(); }));
    b.SaveToCloud(Bytes("b"));
    // The held PUT has not reached the client, so an idle client here means that b is finished.
    ASSERT_TRUE(Idle());
    // Now a's write arrives with the ETag of "old" while the file is b's. The refusal is followed
    // by a second PUT, which puts "a" beside the copy.
    aNet.Release();
    ASSERT_TRUE(Idle());
    EXPECT_EQ(b.counters().saves, 1);
    EXPECT_EQ(a.counters().saves, 0);
    EXPECT_EQ(a.counters().conflicts, 1);
    std::ifstream in(server.root() / "edgefall" / "sdc.bin");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "b");
    // And a's refused block is beside it, whole.
    std::vector<std::string> beside;
    for (const auto& e : std::filesystem::directory_iterator(server.root() / "edgefall"))
        if (e.path().filename().string().starts_with("sdc.bin.conflict-")) {
            std::ifstream f(e.path());
            beside.emplace_back(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
        }
    // Exactly one file and its full content, so the refused block was neither lost nor kept twice.
    EXPECT_EQ(beside, std::vector<std::string>{"a"});
}

// Ann and Bob write to one shared file. Whatever the order of the writes, neither entry may drop
// the other.
TEST_P(WebDavServerTest, TwoPostersBothLandOnTheBoard) {
    if (!RealClient()) GTEST_SKIP() << "the HTTP client is not in this build yet";
    WebDavCloudService a{client}, b{client};
    Computer(a);
    Computer(b);
    a.SetPlayerName("Ann");
    b.SetPlayerName("Bob");
    // At the same moment Apache refuses the second write and it is read again. rclone ignores
    // If-Match, so there the posts go in turn: a write landing between another poster's write and
    // its read-back cannot be told from outside.
    a.PostToLeaderBoard("max_damage", 1000);
    if (GetParam() == DavServerKind::Rclone) {
        ASSERT_TRUE(Idle());
    }
    b.PostToLeaderBoard("max_damage", 2000);
    ASSERT_TRUE(Idle());
    // A higher record replaces Ann's 1000 in place, so the board still has two entries, and she
    // moves above Bob.
    a.PostToLeaderBoard("max_damage", 3000);
    ASSERT_TRUE(Idle());
    std::vector<WebDavCloudService::LeaderboardEntry> top;
    b.SetOnLeaderboard([&](const auto& entries) { top = entries; });
    b.ShowLeaderboard();
    // Waits for entries and not just for an idle client, since the list starts out empty.
    ASSERT_TRUE(PumpUntil([&] { return !top.empty(); }));
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0].name, "Ann");
    EXPECT_EQ(top[0].record, 3000);
    EXPECT_EQ(top[1].name, "Bob");
    EXPECT_EQ(top[1].record, 2000);
}

// Makes one run of every TEST_P above for each server kind and puts the server's name into the
// test name.
INSTANTIATE_TEST_SUITE_P(Servers, WebDavServerTest, BothDavServers(), DavServerName);

} // namespace
} // namespace edgefall::testing
