// What the frame pays for the HTTP client: one Pump with 0, 4 or 16 requests in flight to a
// loopback server that never answers (connections made, requests sent, nothing back), and to one
// that trickles a long body (a little of each answer arriving between frames).
#include "AllocCounter.h"
#include "support/Loopback.h"

#include "engine/Http.h"
#include "engine/Log.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace edgefall;

// Listens on a loopback port; the kernel completes the connections and takes the requests in,
// and nobody ever reads or answers them.
class SilentServer {
  public:
    SilentServer() { m_Fd = testing::ListenOnLoopback(&m_Port, 128); }
    ~SilentServer() { ::close(m_Fd); }
    int port() const { return m_Port; }

  private:
    int m_Fd = -1;
    int m_Port = 0;
};

// Answers every request with a status line and a body announced far longer than it sends: 64
// bytes per connection each millisecond, for as long as the benchmark runs.
class TrickleServer {
  public:
    TrickleServer() : m_Thread([this] { Run(); }) {}
    ~TrickleServer() {
        m_Stop = true;
        m_Thread.join();
    }
    int port() const {
        while (!m_Port)
            std::this_thread::yield();
        return m_Port;
    }

  private:
    void Run() {
        int port = 0;
        const int fd = testing::ListenOnLoopback(&port, 128);
        m_Port = port;
        std::vector<int> conns;
        const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 1000000000\r\n\r\n";
        const std::string chunk(64, 'x');
        while (!m_Stop) {
            pollfd p{fd, POLLIN, 0};
            ::poll(&p, 1, 1);
            if (p.revents & POLLIN) {
                const int c = ::accept(fd, nullptr, nullptr);
                char buf[4096];
                ::recv(c, buf, sizeof buf, 0); // the request, small enough for one read
                ::send(c, head.data(), head.size(), MSG_NOSIGNAL);
                conns.push_back(c);
            }
            for (int c : conns)
                ::send(c, chunk.data(), chunk.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        }
        for (int c : conns)
            ::close(c);
        ::close(fd);
    }

    std::atomic<bool> m_Stop{false};
    std::atomic<int> m_Port{0};
    std::thread m_Thread;
};

void PumpWithInFlight(benchmark::State& state, int port) {
    Log::SetConsoleEnabled(false);
    http::Client client;
    const int count = int(state.range(0));
    for (int i = 0; i < count; ++i) {
        http::Request r;
        r.url = "http://127.0.0.1:" + std::to_string(port) + "/edgefall/sdc.bin";
        r.totalTimeoutMs = 600000; // in flight for the whole run
        client.Send(std::move(r), [](const http::Response&) {});
    }
    for (int i = 0; i < 50; ++i) { // connected and sent: the steady state of a slow server
        client.Pump();
        ::poll(nullptr, 0, 1);
    }
    const uint64_t before = bench::AllocationCount();
    long frames = 0;
    for (auto _ : state) {
        client.Pump();
        ++frames;
    }
    state.counters["inFlight"] = client.inFlight();
    state.counters["allocsPerFrame"] =
        double(bench::AllocationCount() - before) / double(frames ? frames : 1);
    client.Reset();
}

void BM_HttpPumpSilentServer(benchmark::State& state) {
    SilentServer server;
    PumpWithInFlight(state, server.port());
}
BENCHMARK(BM_HttpPumpSilentServer)->Arg(0)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

void BM_HttpPumpTricklingServer(benchmark::State& state) {
    TrickleServer server;
    PumpWithInFlight(state, server.port());
}
BENCHMARK(BM_HttpPumpTricklingServer)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

} // namespace
