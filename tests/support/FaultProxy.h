#pragma once
// A TCP proxy on a free loopback port in front of a real server, for the network's bad days: it
// passes bytes through, holds each response back (a slow server), or cuts the connection after
// some bytes of a response or right after a request's headers. It runs on threads of the test;
// the game's client on the other side still only pumps on its own frames.
#include "support/Loopback.h"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace edgefall::testing {

class FaultProxy {
  public:
    enum class Mode { Pass, Delay, CutResponse, CutAfterRequestHeaders };

    FaultProxy() = default;
    ~FaultProxy() { Stop(); }
    FaultProxy(const FaultProxy&) = delete;
    FaultProxy& operator=(const FaultProxy&) = delete;

    // Listens on a free loopback port in front of the server on targetPort; false when it cannot.
    bool Start(int targetPort) {
        m_Target = targetPort;
        int port = 0;
        m_Listen = ListenOnLoopback(&port, 16);
        if (m_Listen < 0) return false;
        m_Port = port;
        m_Acceptor = std::thread([this] { AcceptLoop(); });
        return true;
    }

    void Stop() {
        {
            std::lock_guard lock(m_Mutex);
            m_Stopping = true;
        }
        m_Wake.notify_all();
        if (m_Acceptor.joinable()) m_Acceptor.join();
        for (std::thread& t : m_Workers)
            if (t.joinable()) t.join();
        m_Workers.clear();
        if (m_Listen >= 0) ::close(m_Listen);
        m_Listen = -1;
    }

    void Pass() { Set(Mode::Pass); }
    // The faults below hit only the answers to requests of this method ("PUT"); empty: all of them.
    void Only(std::string method) {
        std::lock_guard lock(m_Mutex);
        m_Only = std::move(method);
    }
    // Each response waits this long before its first byte goes on (wakes early on Stop).
    void Delay(int ms) {
        m_DelayMs = ms;
        Set(Mode::Delay);
    }
    // Each response is cut after this many bytes (status line and headers included).
    void CutResponseAfter(size_t bytes) {
        m_CutBytes = bytes;
        Set(Mode::CutResponse);
    }
    // The connection closes as soon as a request's headers have come in; nothing reaches the server.
    void CutAfterRequestHeaders() { Set(Mode::CutAfterRequestHeaders); }

    int port() const { return m_Port; }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(m_Port); }
    int connections() const { return m_Connections; }
    int cuts() const { return m_Cuts; }

  private:
    void Set(Mode mode) { m_Mode = mode; }

    bool Stopping() {
        std::lock_guard lock(m_Mutex);
        return m_Stopping;
    }

    void AcceptLoop() {
        while (!Stopping()) {
            pollfd p{m_Listen, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const int client = ::accept(m_Listen, nullptr, nullptr);
            if (client < 0) continue;
            ++m_Connections;
            m_Workers.emplace_back([this, client] { Serve(client); });
        }
    }

    static bool SendAll(int fd, const char* data, size_t n) {
        while (n > 0) {
            const ssize_t sent = ::send(fd, data, n, MSG_NOSIGNAL);
            if (sent <= 0) return false;
            data += sent;
            n -= size_t(sent);
        }
        return true;
    }

    int Connect() const {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(m_Target));
        if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    void Serve(int client) {
        const int server = Connect();
        std::string head;      // the request coming in, until its headers are whole
        bool headDone = false; // then its body passes straight on
        bool faulty = false;   // the fault applies to this request's response
        size_t answered = 0;   // bytes of the current response passed on
        bool responseStarted = false;
        char buf[16384];
        while (server >= 0 && !Stopping()) {
            pollfd p[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
            if (::poll(p, 2, 20) <= 0) continue;
            if (p[0].revents & (POLLIN | POLLHUP | POLLERR)) {
                const ssize_t n = ::recv(client, buf, sizeof buf, 0);
                if (n <= 0) break;
                if (responseStarted) {
                    // A new request on the same connection.
                    responseStarted = false;
                    headDone = false;
                    answered = 0;
                }
                if (headDone) {
                    if (!SendAll(server, buf, size_t(n))) break;
                } else {
                    head.append(buf, size_t(n));
                    if (head.find("\r\n\r\n") == std::string::npos) continue;
                    headDone = true;
                    const std::string method = head.substr(0, head.find(' '));
                    {
                        std::lock_guard lock(m_Mutex);
                        faulty = m_Mode != Mode::Pass && (m_Only.empty() || m_Only == method);
                    }
                    if (faulty && m_Mode == Mode::CutAfterRequestHeaders) {
                        ++m_Cuts;
                        break;
                    }
                    const bool sent = SendAll(server, head.data(), head.size());
                    head.clear();
                    if (!sent) break;
                }
            }
            if (p[1].revents & (POLLIN | POLLHUP | POLLERR)) {
                const ssize_t n = ::recv(server, buf, sizeof buf, 0);
                if (n <= 0) break;
                if (faulty && m_Mode == Mode::Delay && !responseStarted) {
                    std::unique_lock lock(m_Mutex);
                    m_Wake.wait_for(lock, std::chrono::milliseconds(m_DelayMs.load()),
                                    [this] { return m_Stopping; });
                    if (m_Stopping) break;
                }
                responseStarted = true;
                size_t pass = size_t(n);
                const bool cut = faulty && m_Mode == Mode::CutResponse && answered + pass >= m_CutBytes;
                if (cut) pass = m_CutBytes > answered ? m_CutBytes - answered : 0;
                if (pass > 0 && !SendAll(client, buf, pass)) break;
                answered += pass;
                if (cut) {
                    ++m_Cuts;
                    break;
                }
            }
        }
        if (server >= 0) ::close(server);
        ::shutdown(client, SHUT_RDWR);
        ::close(client);
    }

    int m_Target = 0;
    int m_Port = 0;
    int m_Listen = -1;
    std::atomic<Mode> m_Mode{Mode::Pass};
    std::atomic<int> m_DelayMs{0};
    std::atomic<size_t> m_CutBytes{0};
    std::atomic<int> m_Connections{0};
    std::atomic<int> m_Cuts{0};
    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    bool m_Stopping = false;
    std::string m_Only;
    std::thread m_Acceptor;
    std::vector<std::thread> m_Workers; // touched by the acceptor only, joined after it
};

} // namespace edgefall::testing
