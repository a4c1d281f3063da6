#include "engine/Http.h"

#include <algorithm>
#include <cctype>

namespace edgefall::http {
namespace {
// Until the network layer is in, every request fails at the next pump, as an unreachable server
// would.
struct Pending {
    Callback done;
};
std::vector<Pending>& Queue() {
    static std::vector<Pending> q;
    return q;
}
} // namespace

std::string Response::Header(std::string_view lowerName) const {
    for (const auto& [name, value] : headers)
        if (name == lowerName) return value;
    return {};
}

Client& Client::Instance() {
    static Client c;
    return c;
}

void Client::Send(Request, Callback done) {
    Queue().push_back({std::move(done)});
}

void Client::Pump() {
    std::vector<Pending> finished;
    finished.swap(Queue());
    for (Pending& p : finished) {
        Response r;
        r.error = "this build has no network layer";
        if (p.done) p.done(r);
    }
}

int Client::inFlight() const {
    return int(Queue().size());
}

void Client::Drain(double) {
    Pump();
}

void Client::Reset() {
    Queue().clear();
}

} // namespace edgefall::http
