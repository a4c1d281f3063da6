#pragma once
// HTTP requests for the game's online services, driven once per frame on the main thread: no
// thread of ours, no frame waits on the network. A request's answer arrives through its callback
// during a later Pump, never inside Send.
#include <functional>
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
    std::string user;     // basic authentication when not empty
    std::string password; // never logged
    int connectTimeoutMs = 5000;
    int totalTimeoutMs = 30000;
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

class Client final : public ITransport {
  public:
    static Client& Instance();
    void Send(Request request, Callback done) override;
    // Drives the transfers without blocking and runs the callbacks of those that finished.
    void Pump();
    int inFlight() const;
    // On the way out: pumps, waiting, until nothing is in flight or maxSeconds have passed; logs
    // what it waited for and what it gave up on.
    void Drain(double maxSeconds);
    // Forgets every request in flight without calling back (a new engine, tests).
    void Reset();
};

} // namespace edgefall::http
