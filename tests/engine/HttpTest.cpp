// The HTTP client against a loopback server of the test's own, answering canned responses on a
// thread. The client runs only when pumped; the tests pump in bounded loops while the real sockets
// do their work.
#define EDGEFALL_ALLOCATION_COUNTER_READ_ONLY
#include "support/CountingNew.h"
#include "support/Loopback.h"
#undef EDGEFALL_ALLOCATION_COUNTER_READ_ONLY

#include "engine/Engine.h"
#include "engine/Http.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace edgefall {
namespace {

struct Received {
    std::string method, path, body;
    std::map<std::string, std::string> headers; // names in lower case
};

struct Answer {
    std::string bytes;
    bool hang = false; // never answer, keep the connection open
    int delayMs = 0;
};

Answer Reply(int status, std::string body = {}, std::string headers = {}) {
    return {"HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: " + std::to_string(body.size()) +
            "\r\nConnection: close\r\n" + headers + "\r\n" + body};
}

std::string Lower(std::string s) {
    for (char& c : s)
        c = char(std::tolower((unsigned char)c));
    return s;
}

// One thread, one poll over the listening socket and its connections; each connection carries one
// request and is closed once answered.
class Server {
  public:
    using Handler = std::function<Answer(const Received&)>;

    explicit Server(Handler handler) : m_Handler(std::move(handler)) {
        m_Listen = testing::ListenOnLoopback(&m_Port);
        if (m_Listen < 0) ADD_FAILURE() << "the test server could not listen";
        m_Thread = std::thread([this] { Run(); });
    }
    ~Server() {
        m_Stop = true;
        m_Thread.join();
        for (Conn& c : m_Conns)
            ::close(c.fd);
        ::close(m_Listen);
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_Port) + path;
    }
    int port() const { return m_Port; }
    std::vector<Received> received() const {
        std::lock_guard lock(m_Mutex);
        return m_Received;
    }

  private:
    struct Conn {
        int fd;
        std::string in;
        std::optional<Answer> answer;
        std::chrono::steady_clock::time_point due;
    };

    void Run() {
        while (!m_Stop) {
            std::vector<pollfd> fds{{m_Listen, POLLIN, 0}};
            for (const Conn& c : m_Conns)
                fds.push_back({c.fd, short(c.answer ? 0 : POLLIN), 0});
            ::poll(fds.data(), fds.size(), 5);
            if (fds[0].revents & POLLIN)
                m_Conns.push_back({::accept(m_Listen, nullptr, nullptr), {}, {}, {}});
            for (size_t i = 0; i < m_Conns.size();) {
                Conn& c = m_Conns[i];
                if (!c.answer && i + 1 < fds.size() && (fds[i + 1].revents & (POLLIN | POLLHUP))) {
                    char buf[4096];
                    const ssize_t n = ::recv(c.fd, buf, sizeof buf, 0);
                    if (n <= 0) {
                        ::close(c.fd);
                        m_Conns.erase(m_Conns.begin() + long(i));
                        fds.erase(fds.begin() + long(i) + 1);
                        continue;
                    }
                    c.in.append(buf, size_t(n));
                    if (auto r = Parse(c.in)) {
                        {
                            std::lock_guard lock(m_Mutex);
                            m_Received.push_back(*r);
                        }
                        c.answer = m_Handler(*r);
                        c.due =
                            std::chrono::steady_clock::now() + std::chrono::milliseconds(c.answer->delayMs);
                    }
                }
                if (c.answer && !c.answer->hang && std::chrono::steady_clock::now() >= c.due) {
                    ::send(c.fd, c.answer->bytes.data(), c.answer->bytes.size(), MSG_NOSIGNAL);
                    ::close(c.fd);
                    m_Conns.erase(m_Conns.begin() + long(i));
                    fds.erase(fds.begin() + long(i) + 1);
                    continue;
                }
                ++i;
            }
        }
    }

    static std::optional<Received> Parse(const std::string& in) {
        const size_t end = in.find("\r\n\r\n");
        if (end == std::string::npos) return std::nullopt;
        Received r;
        size_t line = in.find("\r\n");
        const std::string first = in.substr(0, line);
        r.method = first.substr(0, first.find(' '));
        r.path = first.substr(r.method.size() + 1, first.rfind(' ') - r.method.size() - 1);
        while (line < end) {
            const size_t next = in.find("\r\n", line + 2);
            const std::string h = in.substr(line + 2, next - line - 2);
            const size_t colon = h.find(':');
            if (colon != std::string::npos)
                r.headers[Lower(h.substr(0, colon))] = h.substr(h.find_first_not_of(' ', colon + 1));
            line = next;
        }
        const size_t length = r.headers.count("content-length") ? std::stoul(r.headers["content-length"]) : 0;
        if (in.size() < end + 4 + length) return std::nullopt;
        r.body = in.substr(end + 4, length);
        return r;
    }

    Handler m_Handler;
    int m_Listen = -1;
    int m_Port = 0;
    std::atomic<bool> m_Stop{false};
    std::thread m_Thread;
    std::vector<Conn> m_Conns;
    mutable std::mutex m_Mutex;
    std::vector<Received> m_Received;
};

// Pumps until done() holds; waiting on the sockets between rounds, a few seconds at most.
bool PumpUntil(http::Client& client, const std::function<bool()>& done) {
    for (int i = 0; i < 5000; ++i) {
        client.Pump();
        if (done()) return true;
        ::poll(nullptr, 0, 1);
    }
    return false;
}

struct Outcome {
    std::optional<http::Response> response;
    int calls = 0;
    http::Callback Catch() {
        return [this](const http::Response& r) {
            response = r;
            ++calls;
        };
    }
};

http::Request Get(std::string url) {
    http::Request r;
    r.url = std::move(url);
    return r;
}

TEST(HttpTest, AGetIsAnsweredOnALaterPumpWithItsStatusHeadersAndBody) {
    Server server(
        [](const Received&) { return Reply(201, "hello", "X-Thing: Some Value \r\nETag: \"e1\"\r\n"); });
    http::Client client;
    Outcome out;
    client.Send(Get(server.Url("/file")), out.Catch());
    EXPECT_EQ(out.calls, 0);
    EXPECT_EQ(client.inFlight(), 1);
    ASSERT_TRUE(PumpUntil(client, [&] { return out.calls > 0; }));
    EXPECT_EQ(out.calls, 1);
    EXPECT_EQ(client.inFlight(), 0);
    EXPECT_EQ(out.response->status, 201);
    EXPECT_TRUE(out.response->ok());
    EXPECT_EQ(out.response->error, "");
    EXPECT_EQ(out.response->body, "hello");
    EXPECT_EQ(out.response->Header("x-thing"), "Some Value");
    EXPECT_EQ(out.response->Header("etag"), "\"e1\"");
    EXPECT_EQ(out.response->Header("content-length"), "5");
    ASSERT_EQ(server.received().size(), 1u);
    EXPECT_EQ(server.received()[0].method, "GET");
    EXPECT_EQ(server.received()[0].path, "/file");

    // Idle again: a frame's pump costs no allocation.
    g_Counting = true;
    const auto before = testing::AllocationCount();
    for (int i = 0; i < 100; ++i)
        client.Pump();
    const auto allocations = testing::AllocationCount() - before;
    g_Counting = false;
    EXPECT_EQ(allocations, 0u);
}

TEST(HttpTest, EachMethodReachesTheServerAsSent) {
    Server server([](const Received& r) {
        // A HEAD's answer announces a body it does not carry: the client must not wait for it.
        return r.method == "HEAD"
                   ? Answer{"HTTP/1.1 200 OK\r\nContent-Length: 42\r\nConnection: close\r\n\r\n"}
                   : Reply(200, "ok");
    });
    struct Case {
        std::string method, body;
        std::vector<std::pair<std::string, std::string>> headers;
        std::string user = {}, password = {}, wantAuthorization = {};
    };
    const std::string xml =
        "<?xml version=\"1.0\"?><propfind xmlns=\"DAV:\"><prop><getetag/></prop></propfind>";
    const std::string big(300000, 'b'); // past the size at which curl would wait for a "100 Continue"
    const std::vector<Case> cases = {
        {"PUT",
         "save block \x01\x02",
         {{"If-Match", "\"abc\""}, {"Content-Type", "application/octet-stream"}}},
        {"PUT", big, {{"If-None-Match", "*"}}},
        {"PUT", "", {}},
        {"PROPFIND", xml, {{"Depth", "0"}, {"Content-Type", "application/xml"}}},
        {"MKCOL", "", {}},
        {"DELETE", "", {}},
        {"POST", "a=1", {}},
        {"HEAD", "", {}},
        {"GET", "", {{"Accept", "*/*"}}, "user", "pa:ss word", "Basic dXNlcjpwYTpzcyB3b3Jk"},
    };
    http::Client client;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method + " with " + std::to_string(c.body.size()) + " bytes");
        http::Request r = Get(server.Url("/dav/x"));
        r.method = c.method;
        r.body = c.body;
        r.headers = c.headers;
        r.user = c.user;
        r.password = c.password;
        const size_t seen = server.received().size();
        Outcome out;
        client.Send(r, out.Catch());
        ASSERT_TRUE(PumpUntil(client, [&] { return out.calls > 0; }));
        EXPECT_EQ(out.response->status, 200) << out.response->error;
        EXPECT_EQ(out.response->body, c.method == "HEAD" ? "" : "ok");
        ASSERT_EQ(server.received().size(), seen + 1);
        Received got = server.received().back();
        EXPECT_EQ(got.method, c.method);
        EXPECT_EQ(got.path, "/dav/x");
        EXPECT_EQ(got.body, c.body);
        if (!c.body.empty() || c.method == "PUT") {
            EXPECT_EQ(got.headers["content-length"], std::to_string(c.body.size()));
        }
        for (const auto& [name, value] : c.headers)
            EXPECT_EQ(got.headers[Lower(name)], value) << name;
        EXPECT_EQ(got.headers.count("expect"), 0u);
        if (c.wantAuthorization.empty()) {
            EXPECT_EQ(got.headers.count("authorization"), 0u);
        } else {
            EXPECT_EQ(got.headers["authorization"], c.wantAuthorization);
        }
    }
}

TEST(HttpTest, TransportFailuresAnswerStatusZeroWithTheReason) {
    Server server([](const Received& r) {
        if (r.path == "/never") return Answer{"", true};
        if (r.path == "/cut") return Answer{"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly ten b"};
        if (r.path == "/silent") return Answer{""};
        return Reply(200, "fine");
    });
    struct Case {
        std::string url, wantInError;
        std::vector<std::pair<std::string, std::string>> headers = {};
    };
    const std::vector<Case> cases = {
        {"http://127.0.0.1:" + std::to_string(testing::FreeLoopbackPort()) + "/", "connect"},
        {server.Url("/never"), "timed out"},
        {server.Url("/cut"), "closed"},
        {server.Url("/silent"), "Empty reply"},
        {"ftp://127.0.0.1:" + std::to_string(server.port()) + "/", "ftp"},
        {"file:///etc/passwd", "file"},
        {"not a url at all", "URL"},
        {server.Url("/fine"), "header", {{"X-Evil", "a\r\nInjected: yes"}}},
    };
    http::Client client;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        http::Request r = Get(c.url);
        r.headers = c.headers;
        r.totalTimeoutMs = 300;
        Outcome out;
        Log::Capture log;
        client.Send(r, out.Catch());
        EXPECT_EQ(out.calls, 0);
        ASSERT_TRUE(PumpUntil(client, [&] { return out.calls > 0; }));
        EXPECT_EQ(out.response->status, 0);
        EXPECT_NE(out.response->error.find(c.wantInError), std::string::npos) << out.response->error;
        EXPECT_EQ(out.response->body, "");
        EXPECT_FALSE(out.response->ok());
        EXPECT_TRUE(log.Contains(Log::Level::Warning, "http: GET"));
    }
    for (const Received& r : server.received())
        EXPECT_EQ(r.headers.count("injected"), 0u);
}

TEST(HttpTest, RedirectsAreFollowedOnTheSameHostOnlyAndNoLogShowsTheCredentials) {
    Server server([](const Received& r) {
        if (r.path == "/moved") return Reply(302, "", "Location: /landed\r\n");
        if (r.path == "/put-moved")
            return Reply(307, "",
                         "Location: http://127.0.0.1:" + r.headers.at("host").substr(10) + "/landed\r\n");
        if (r.path == "/away") return Reply(301, "", "Location: http://elsewhere.invalid/landed\r\n");
        if (r.path == "/other-port") return Reply(301, "", "Location: http://127.0.0.1:1/landed\r\n");
        if (r.path == "/https")
            return Reply(301, "",
                         "Location: https://127.0.0.1:" + r.headers.at("host").substr(10) + "/landed\r\n");
        if (r.path == "/loop") return Reply(302, "", "Location: /loop\r\n");
        if (r.path == "/not-modified") return Reply(304);
        return Reply(200, r.method + " " + r.body);
    });
    struct Case {
        std::string path, method;
        int wantStatus;
        std::string wantBody, wantError;
        size_t wantRequests;
    };
    const std::vector<Case> cases = {
        {"/moved", "GET", 200, "GET ", "", 2},
        {"/put-moved", "PUT", 200, "PUT the block", "", 2},
        {"/away", "GET", 0, "", "redirect to another host refused", 1},
        {"/other-port", "GET", 0, "", "redirect to another host refused", 1},
        {"/https", "GET", 0, "", "redirect to another host refused", 1},
        {"/loop", "GET", 0, "", "too many redirects", 4},
        {"/not-modified", "GET", 304, "", "", 1},
    };
    http::Client client;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Log::Capture log;
        http::Request r =
            Get("http://someone:url-secret@127.0.0.1:" + std::to_string(server.port()) + c.path);
        r.method = c.method;
        if (c.method == "PUT") r.body = "the block";
        r.user = "someone";
        r.password = "field-secret";
        const size_t seen = server.received().size();
        Outcome out;
        client.Send(r, out.Catch());
        ASSERT_TRUE(PumpUntil(client, [&] { return out.calls > 0; }));
        EXPECT_EQ(out.calls, 1);
        EXPECT_EQ(out.response->status, c.wantStatus);
        EXPECT_EQ(out.response->body, c.wantBody);
        EXPECT_EQ(out.response->error, c.wantError);
        EXPECT_EQ(server.received().size() - seen, c.wantRequests);
        for (const auto& line : log.lines()) {
            EXPECT_EQ(line.text.find("secret"), std::string::npos) << line.text;
            EXPECT_EQ(Lower(line.text).find("authorization"), std::string::npos) << line.text;
        }
        if (!c.wantError.empty()) {
            EXPECT_TRUE(log.Contains(Log::Level::Warning, "redirect"));
        }
    }
}

bool Listening(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(uint16_t(port));
    const bool ok = ::connect(fd, (sockaddr*)&a, sizeof a) == 0;
    ::close(fd);
    return ok;
}

// A TLS server with a certificate of its own making, which no authority in the system's store
// vouches for: the client must refuse to talk to it.
TEST(HttpTest, HttpsRefusesAServerTheSystemsCertificatesDoNotVouchFor) {
    if (std::system("command -v openssl >/dev/null 2>&1") != 0) GTEST_SKIP() << "no openssl to serve TLS";
    char dirName[] = "/tmp/edgefall_https_XXXXXX";
    ASSERT_NE(::mkdtemp(dirName), nullptr);
    const std::string dir = dirName;
    const std::string make =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -keyout " + dir +
        "/key.pem -out " + dir + "/cert.pem >/dev/null 2>&1";
    ASSERT_EQ(std::system(make.c_str()), 0);
    const int port = testing::FreeLoopbackPort();
    const pid_t server = ::fork();
    if (server == 0) {
        const std::string accept = "127.0.0.1:" + std::to_string(port);
        const std::string cert = dir + "/cert.pem", key = dir + "/key.pem";
        ::freopen("/dev/null", "w", stdout);
        ::freopen("/dev/null", "w", stderr);
        ::execlp("openssl", "openssl", "s_server", "-quiet", "-www", "-accept", accept.c_str(), "-cert",
                 cert.c_str(), "-key", key.c_str(), (char*)nullptr);
        ::_exit(127);
    }
    bool up = false;
    for (int i = 0; i < 500 && !(up = Listening(port)); ++i)
        ::poll(nullptr, 0, 10);
    http::Client client;
    Outcome out;
    if (up) {
        client.Send(Get("https://127.0.0.1:" + std::to_string(port) + "/"), out.Catch());
        PumpUntil(client, [&] { return out.calls > 0; });
    }
    ::kill(server, SIGTERM);
    ::waitpid(server, nullptr, 0);
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(up) << "the TLS server did not start";
    ASSERT_EQ(out.calls, 1);
    EXPECT_EQ(out.response->status, 0);
    EXPECT_NE(out.response->error.find("certificate"), std::string::npos) << out.response->error;
}

TEST(HttpTest, ACallbackMaySendAgainAndItsAnswerComesOnALaterPump) {
    Server server([](const Received& r) { return Reply(200, r.path); });
    http::Client client;
    Outcome second;
    int pumpOfFirst = -1, pumpOfSecond = -1, pumps = 0;
    client.Send(Get(server.Url("/one")), [&](const http::Response& r) {
        EXPECT_EQ(r.body, "/one");
        pumpOfFirst = pumps;
        client.Send(Get(server.Url("/two")), [&](const http::Response& r2) {
            pumpOfSecond = pumps;
            second.Catch()(r2);
        });
        EXPECT_EQ(client.inFlight(), 1);
    });
    ASSERT_TRUE(PumpUntil(client, [&] { return ++pumps, second.calls > 0; }));
    EXPECT_EQ(second.response->body, "/two");
    EXPECT_GT(pumpOfSecond, pumpOfFirst);
    EXPECT_GE(pumpOfFirst, 0);
}

TEST(HttpTest, DrainWaitsForWhatIsInFlightAndGivesUpAfterItsTime) {
    Server server([](const Received& r) {
        if (r.path == "/never") return Answer{"", true};
        Answer a = Reply(200, "late");
        a.delayMs = 150;
        return a;
    });
    http::Client client;
    {
        Log::Capture log;
        Outcome out, chained;
        client.Send(Get(server.Url("/slow")), [&](const http::Response& r) {
            out.Catch()(r);
            client.Send(Get(server.Url("/slow")), chained.Catch()); // the save's follow-up
        });
        client.Drain(3.0);
        EXPECT_EQ(out.calls, 1);
        EXPECT_EQ(chained.calls, 1);
        EXPECT_EQ(out.response->body, "late");
        EXPECT_EQ(client.inFlight(), 0);
        EXPECT_TRUE(log.Contains(Log::Level::Info, "http: waited for 2 request(s) on the way out"));
    }
    {
        Log::Capture log;
        Outcome out;
        client.Send(Get(server.Url("/never")), out.Catch());
        client.Send(Get(server.Url("/never")), out.Catch());
        const auto start = std::chrono::steady_clock::now();
        client.Drain(0.3);
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(out.calls, 0);
        EXPECT_EQ(client.inFlight(), 0);
        EXPECT_TRUE(log.Contains(Log::Level::Warning, "http: gave up on 2 request(s) after 0."));
        EXPECT_LT(took, 2.0); // bounded, not the requests' own 30 s
        client.Pump();
        EXPECT_EQ(out.calls, 0);
    }
    {
        Log::Capture log;
        client.Drain(3.0); // nothing in flight: nothing to say
        EXPECT_TRUE(log.lines().empty());
    }
}

TEST(HttpTest, ResetDropsEverythingWithoutCallingBack) {
    Server server([](const Received& r) {
        if (r.path == "/never") return Answer{"", true};
        return Reply(200, "after");
    });
    http::Client client;
    Outcome dropped;
    client.Send(Get(server.Url("/never")), dropped.Catch());
    http::Request bad = Get(server.Url("/x"));
    bad.headers = {{"Bad\nName", "v"}}; // fails before it starts: answered at the next pump, if any
    client.Send(bad, dropped.Catch());
    for (int i = 0; i < 20; ++i)
        client.Pump();
    EXPECT_EQ(dropped.calls, 1); // the bad one; the other hangs
    client.Send(bad, dropped.Catch());
    client.Reset();
    EXPECT_EQ(client.inFlight(), 0);
    for (int i = 0; i < 20; ++i)
        client.Pump();
    EXPECT_EQ(dropped.calls, 1);

    // A Reset from inside a callback stops the others of that pump.
    Outcome after;
    client.Send(bad, [&](const http::Response&) { client.Reset(); });
    client.Send(bad, after.Catch());
    client.Pump();
    EXPECT_EQ(after.calls, 0);
    EXPECT_EQ(client.inFlight(), 0);

    client.Send(Get(server.Url("/ok")), after.Catch());
    ASSERT_TRUE(PumpUntil(client, [&] { return after.calls > 0; }));
    EXPECT_EQ(after.response->body, "after");
}

TEST(HttpTest, TheEnginesFramePumpsTheSharedClient) {
    Server server([](const Received&) { return Reply(200, "framed"); });
    Outcome out;
    {
        Engine engine(nullptr);
        http::Client::Instance().Send(Get(server.Url("/")), out.Catch());
        for (int i = 0; i < 5000 && !out.calls; ++i) {
            engine.Step(1.f / 60.f);
            ::poll(nullptr, 0, 1);
        }
        ASSERT_EQ(out.calls, 1);
        EXPECT_EQ(out.response->body, "framed");
    }
    // A new engine forgets what the last one left in flight.
    http::Client::Instance().Send(Get(server.Url("/")), out.Catch());
    Engine next(nullptr);
    EXPECT_EQ(http::Client::Instance().inFlight(), 0);
}

} // namespace
} // namespace edgefall
