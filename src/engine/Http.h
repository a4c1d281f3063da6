#pragma once
// HTTP requests for the game's online services, driven once per frame on the main thread: no
// thread of ours, no frame waits on the network. A request's answer arrives through its callback
// during a later Pump, never inside Send.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace edgefall::http {

struct Request {
    std::string method = "GET"; // GET, PUT, PROPFIND, MKCOL, DELETE, ...
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers; // {"If-Match", "\"abc\""}, {"Depth", "0"}
    std::string body;
    std::string user;            // basic authentication when not empty
    std::string password;        // never logged
    int connectTimeoutMs = 5000; // 0: the library's own (minutes)
    int totalTimeoutMs = 30000;  // 0: none
};

struct Response {
    int status = 0;    // the HTTP status; 0 when no response came (see error)
    std::string error; // why no response came (refused, timed out, cut, a redirect to another host)
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers; // names in lower case
    // The first header of that (lower-case) name; empty when absent.
    std::string Header(std::string_view lowerName) const;
    bool ok() const { return status >= 200 && status < 300; }
};

using Callback = std::function<void(const Response&)>;

// What a service sends its requests through: the client below, or a test's fake.
class ITransport {
  public:
    virtual ~ITransport() = default;
    virtual void Send(Request request, Callback done) = 0;
};

// Over libcurl's multi interface. HTTPS checks the server against the system's certificates; only
// http and https are spoken; a redirect is followed (three at most) only on the same scheme, host
// and port, and one elsewhere answers status 0, "redirect to another host refused".
class Client final : public ITransport {
  public:
    Client();
    ~Client() override;
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;
    static Client& Instance();
    void Send(Request request, Callback done) override;
    // Drives the transfers without blocking and runs the callbacks of those that finished.
    void Pump();
    int inFlight() const;
    // On the way out: pumps, waiting, until nothing is in flight or maxSeconds have passed; logs
    // what it waited for, or what it gave up on (then dropped, uncalled). Silent with nothing in
    // flight.
    void Drain(double maxSeconds);
    // Forgets every request in flight without calling back (a new engine, tests).
    void Reset();

  private:
    struct Transfer;
    struct State;
    std::unique_ptr<State> m_State;
};

// The URL as the log may show it: without the user and password it may carry.
std::string LoggableUrl(std::string_view url);

} // namespace edgefall::http
