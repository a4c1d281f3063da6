/*
 * Runs HTTP requests as libcurl easy handles on one multi handle. Send turns a request into a
 * Transfer and puts it on the live list, or on the failed list with an error if it could not
 * start. Pump lets curl move data through the Transfer's static hooks, takes completed handles
 * off, restarts those with an allowed redirect, and then runs the callbacks from a local list.
 * Drain repeats Pump until nothing is left or time runs out, and Reset drops what is unanswered.
 * The lists sit in State without a lock, so calls must come from one thread.
 */
#include "engine/Http.h"

#include "engine/Log.h"

#include <curl/curl.h>
#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <exception>
#include <optional>

namespace edgefall::http {
namespace {

constexpr int MAX_REDIRECTS = 3;
constexpr int DRAIN_POLL_MS = 50;

// Ignores case. The casts keep bytes above 127 from reaching tolower as negative values, which is
// undefined.
bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower((unsigned char)x) == std::tolower((unsigned char)y);
           });
}

// The result is a view into the caller's text and is valid only as long as that text.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace((unsigned char)s.front()))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace((unsigned char)s.back()))
        s.remove_suffix(1);
    return s;
}

// A line break in a header would let a caller's text start a header (or a request) of its own.
bool HeaderSafe(std::string_view s) {
    return s.find_first_of("\r\n") == std::string_view::npos;
}

struct Url {
    std::string scheme, host, port;
};

// Scheme, host and port (the scheme's default when none is written); nullopt when unparsable.
std::optional<Url> Origin(const char* text) {
    CURLU* u = curl_url();
    if (!u) return std::nullopt;
    std::optional<Url> out;
    if (curl_url_set(u, CURLUPART_URL, text, 0) == CURLUE_OK) {
        // A part the URL lacks comes back as an empty string. curl allocates the text, so it is
        // copied and then released; curl_free accepts null.
        auto part = [u](CURLUPart what, unsigned flags) {
            char* p = nullptr;
            std::string s;
            if (curl_url_get(u, what, &p, flags) == CURLUE_OK && p) s = p;
            curl_free(p);
            return s;
        };
        // With the default port filled in, an https URL without a port yields "443" and compares
        // equal to one that writes :443 out.
        out =
            Url{part(CURLUPART_SCHEME, 0), part(CURLUPART_HOST, 0), part(CURLUPART_PORT, CURLU_DEFAULT_PORT)};
    }
    curl_url_cleanup(u);
    return out;
}

bool SameOrigin(const Url& a, const Url& b) {
    return SameText(a.scheme, b.scheme) && SameText(a.host, b.host) && a.port == b.port;
}

} // namespace

// The user and password a URL may carry never reach the log.
std::string LoggableUrl(std::string_view url) {
    CURLU* u = curl_url();
    if (!u) return "(a URL)";
    // Text that does not parse is replaced by this phrase, not echoed, because a login inside it
    // could not be cut out.
    std::string out = "(a URL that does not parse)";
    if (curl_url_set(u, CURLUPART_URL, std::string(url).c_str(), 0) == CURLUE_OK) {
        // Setting a part to null removes it, and the URL is then rebuilt from what remains.
        curl_url_set(u, CURLUPART_USER, nullptr, 0);
        curl_url_set(u, CURLUPART_PASSWORD, nullptr, 0);
        curl_url_set(u, CURLUPART_OPTIONS, nullptr, 0);
        char* p = nullptr;
        if (curl_url_get(u, CURLUPART_URL, &p, 0) == CURLUE_OK && p) out = p;
        curl_free(p);
    }
    curl_url_cleanup(u);
    return out;
}

// One request from Send to its callback. curl holds raw pointers to this object and its buffers,
// so it must stay at one address while its handle is in use. Lists of unique_ptr ensure that:
// moving an entry leaves the Transfer where it is.
struct Client::Transfer {
    Request request;
    Callback done;
    Response response;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    size_t uploaded = 0;
    int redirects = 0;
    char errorText[CURL_ERROR_SIZE] = {};

    // A handle must be off the multi handle before this runs. The header list goes last because
    // the handle refers to it.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }

    // Called once per chunk, so the body grows by appending. Returning less than size * n would
    // make curl abort the transfer.
    static size_t OnBody(char* data, size_t size, size_t n, void* self) {
        static_cast<Transfer*>(self)->response.body.append(data, size * n);
        return size * n;
    }

    static size_t OnHeader(char* data, size_t size, size_t n, void* self) {
        auto& response = static_cast<Transfer*>(self)->response;
        const std::string_view line(data, size * n);
        // Each status line (an interim 100, say) starts a new set of headers.
        if (line.starts_with("HTTP/")) {
            response.headers.clear();
            return line.size();
        }
        // A line such as ETag: "abc" is stored as the name etag and the value "abc", quotes kept.
        // Only the first colon splits, so a value may contain more of them.
        const size_t colon = line.find(':');
        // The blank line that ends the headers has no colon and lands here.
        if (colon == std::string_view::npos) return line.size();
        std::string name(Trim(line.substr(0, colon)));
        for (char& c : name)
            c = char(std::tolower((unsigned char)c));
        response.headers.emplace_back(std::move(name), std::string(Trim(line.substr(colon + 1))));
        return line.size();
    }

    // Hands curl the next piece of the body. With 20000 bytes to send and room for 16384, the
    // calls return 16384, 3616 and then 0, which ends the upload.
    static size_t OnUpload(char* buffer, size_t size, size_t n, void* self) {
        auto* t = static_cast<Transfer*>(self);
        const size_t count = std::min(size * n, t->request.body.size() - t->uploaded);
        std::copy_n(t->request.body.data() + t->uploaded, count, buffer);
        t->uploaded += count;
        return count;
    }

    // A body sent again (a rewound connection, an authentication round) starts over.
    static int OnSeek(void* self, curl_off_t offset, int origin) {
        auto* t = static_cast<Transfer*>(self);
        // Keeps uploaded at or below the body size, or the subtraction in OnUpload would wrap
        // round. An offset equal to the size is allowed and leaves nothing to send.
        if (origin != SEEK_SET || offset < 0 || size_t(offset) > t->request.body.size())
            return CURL_SEEKFUNC_CANTSEEK;
        t->uploaded = size_t(offset);
        return CURL_SEEKFUNC_OK;
    }

    // The handle for the request as it stands; the error text when it cannot be made.
    std::string Prepare() {
        easy = curl_easy_init();
        if (!easy) return "could not make a transfer";
        const Request& r = request;
        // One bad header rejects the whole request. A colon in a name would move the point where
        // the receiver splits name from value.
        for (const auto& [name, value] : r.headers)
            if (name.empty() || !HeaderSafe(name) || !HeaderSafe(value) ||
                name.find(':') != std::string::npos)
                return "a header name or value that cannot be sent";
        bool expect = false;
        for (const auto& [name, value] : r.headers) {
            // "Name;" is curl's form for a header sent with an empty value.
            const std::string line = value.empty() ? name + ";" : name + ": " + value;
            // A failed append returns null but leaves the old list intact, so headers is replaced
            // only on success and the destructor can still free it.
            if (curl_slist* more = curl_slist_append(headers, line.c_str()))
                headers = more;
            else
                return "could not make a transfer";
            expect = expect || SameText(name, "Expect");
        }
        // A large upload would otherwise wait up to a second for a "100 Continue" first.
        if (!expect) headers = curl_slist_append(headers, "Expect:");

        curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
        // curl copies strings such as the URL and the login, but not the header list, the error
        // buffer or a POST body; those must live as long as the handle uses them.
        curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        // Redirects are ours to follow, and only on the same host (the credentials go with them).
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        // A negative timeout is treated as 0.
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, long(std::max(0, r.connectTimeoutMs)));
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, long(std::max(0, r.totalTimeoutMs)));
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "Edgefall");
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        if (!r.user.empty()) {
            curl_easy_setopt(easy, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC));
            curl_easy_setopt(easy, CURLOPT_USERNAME, r.user.c_str());
            curl_easy_setopt(easy, CURLOPT_PASSWORD, r.password.c_str());
        }
        if (r.method == "GET") {
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        } else if (r.method == "HEAD") {
            // Told it is a HEAD, curl does not wait for the body a Content-Length announces.
            curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
        } else if (r.method == "PUT") {
            curl_easy_setopt(easy, CURLOPT_UPLOAD, 1L);
            curl_easy_setopt(easy, CURLOPT_READFUNCTION, &Transfer::OnUpload);
            curl_easy_setopt(easy, CURLOPT_READDATA, this);
            curl_easy_setopt(easy, CURLOPT_SEEKFUNCTION, &Transfer::OnSeek);
            curl_easy_setopt(easy, CURLOPT_SEEKDATA, this);
            curl_easy_setopt(easy, CURLOPT_INFILESIZE_LARGE, curl_off_t(r.body.size()));
        } else {
            if (r.method.empty() || !HeaderSafe(r.method) || r.method.find(' ') != std::string::npos)
                return "a method that cannot be sent";
            // CUSTOMREQUEST changes only the verb. A PROPFIND with a body is therefore set up as a
            // POST under another name, and a MKCOL without one as a GET under another name.
            if (r.method != "POST") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, r.method.c_str());
            if (!r.body.empty() || r.method == "POST") {
                // The explicit size lets a body containing zero bytes go out whole; without it
                // curl would stop at the first one.
                curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(r.body.size()));
                curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.body.c_str());
            }
        }
        return {};
    }

    // After a 3xx: follows it on the same scheme, host and port; refuses anywhere else. False when the
    // answer stands as it is.
    bool FollowRedirect(CURLM* multi) {
        long code = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
        // Other 3xx codes, such as 304, are answers in their own right.
        if (code != 301 && code != 302 && code != 303 && code != 307 && code != 308) return false;
        char* target = nullptr;
        char* from = nullptr;
        curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &target);
        curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &from);
        if (!target || !from) return false; // no Location: the 3xx is the answer
        const auto a = Origin(from);
        const auto b = Origin(target);
        // The scheme counts too, so going from http to https on one host is refused.
        if (!a || !b || !SameOrigin(*a, *b)) {
            Log::Warning(fmt::format("http: {} {}: a redirect to {} refused (another host)", request.method,
                                     LoggableUrl(from), LoggableUrl(target)));
            // Clearing the response leaves status 0, and the error set next tells Pump to skip
            // Finish, which would otherwise fill in the 3xx status.
            response = {};
            response.error = "redirect to another host refused";
            return false;
        }
        // Counts hops already made: three are followed and the fourth is refused.
        if (redirects >= MAX_REDIRECTS) {
            Log::Warning(fmt::format("http: {} {}: more than {} redirects", request.method, LoggableUrl(from),
                                     MAX_REDIRECTS));
            response = {};
            response.error = "too many redirects";
            return false;
        }
        ++redirects;
        const std::string next = target; // curl's copy goes with the next URL set
        Log::Debug(fmt::format("http: {} redirected to {}", request.method, LoggableUrl(next)));
        StartOver();
        curl_easy_setopt(easy, CURLOPT_URL, next.c_str());
        // Pump has already taken the handle off, which curl requires before it can be added again.
        // It keeps its method, headers and login for the next hop.
        if (curl_multi_add_handle(multi, easy) == CURLM_OK) return true;
        response.error = "could not start a transfer";
        return false;
    }

    // Only a transport failure becomes an error, and any partial body is dropped with it. A 404 is
    // a completed transfer: it keeps its body and sets status 404.
    void Finish(CURLcode result) {
        if (result != CURLE_OK) {
            // curl may leave the buffer empty, in which case the general text for the code is
            // used.
            std::string error = errorText[0] ? errorText : curl_easy_strerror(result);
            Log::Warning(
                fmt::format("http: {} {} failed: {}", request.method, LoggableUrl(request.url), error));
            response = {};
            response.error = std::move(error);
            return;
        }
        long code = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
        response.status = int(code);
    }

    // Clears what the last hop left behind. The redirects count is kept on purpose, or the limit
    // would never be reached.
    void StartOver() {
        response = {};
        uploaded = 0;
        errorText[0] = '\0';
    }
};

struct Client::State {
    CURLM* multi = nullptr;
    std::vector<std::unique_ptr<Transfer>> live;   // on the multi handle
    std::vector<std::unique_ptr<Transfer>> failed; // never started; answered at the next pump
    std::vector<std::unique_ptr<Transfer>> finished;
    int generation = 0; // a Reset during a pump's callbacks stops the rest of them
    bool pumping = false;
    long answered = 0;

    // Handles come off first, are freed with their Transfers next, and the multi handle goes last.
    ~State() {
        if (!multi) return;
        for (auto& t : live)
            curl_multi_remove_handle(multi, t->easy);
        live.clear();
        curl_multi_cleanup(multi);
    }
};

Client::Client() : m_State(std::make_unique<State>()) {}

Client::~Client() = default;

Client& Client::Instance() {
    static Client c;
    return c;
}

std::string Response::Header(std::string_view lowerName) const {
    // The comparison is exact and stored names are lower case, so asking for "ETag" finds nothing.
    for (const auto& [name, value] : headers)
        if (name == lowerName) return value;
    return {};
}

void Client::Send(Request request, Callback done) {
    // A function static, so the library is started once for all clients and a failure is
    // remembered for later sends.
    static const bool initialized = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    State& s = *m_State;
    auto t = std::make_unique<Transfer>();
    t->request = std::move(request);
    t->done = std::move(done);
    std::string error = initialized ? "" : "the network library did not start";
    if (error.empty() && !s.multi && !(s.multi = curl_multi_init()))
        error = "the network library did not start";
    if (error.empty()) error = t->Prepare();
    if (error.empty() && curl_multi_add_handle(s.multi, t->easy) != CURLM_OK)
        error = "could not start a transfer";
    if (!error.empty()) {
        Log::Warning(
            fmt::format("http: {} {} not sent: {}", t->request.method, LoggableUrl(t->request.url), error));
        // The callback is not run here; the next Pump delivers this error.
        t->response.error = std::move(error);
        s.failed.push_back(std::move(t));
        return;
    }
    Log::Debug(fmt::format("http: {} {}", t->request.method, LoggableUrl(t->request.url)));
    s.live.push_back(std::move(t));
}

void Client::Pump() {
    State& s = *m_State;
    // Nothing in flight: no call into the library, no allocation.
    if ((s.live.empty() && s.failed.empty()) || s.pumping) return;
    s.pumping = true;
    // finished is empty between pumps, so this swap also empties failed. A callback's own failed
    // Send then waits for the next pump.
    s.finished.swap(s.failed);
    if (!s.live.empty()) {
        int running = 0;
        curl_multi_perform(s.multi, &running);
        int left = 0;
        while (CURLMsg* m = curl_multi_info_read(s.multi, &left)) {
            if (m->msg != CURLMSG_DONE) continue;
            const auto it = std::find_if(s.live.begin(), s.live.end(),
                                         [easy = m->easy_handle](const auto& t) { return t->easy == easy; });
            if (it == s.live.end()) continue;
            const CURLcode result = m->data.result; // m is gone once the handle is removed
            Transfer& t = **it;
            curl_multi_remove_handle(s.multi, t.easy);
            // A followed redirect stays in live under the same Transfer, so its caller sees just
            // the final answer.
            if (result == CURLE_OK && t.FollowRedirect(s.multi)) continue;
            if (t.response.error.empty()) t.Finish(result);
            s.finished.push_back(std::move(*it));
            s.live.erase(it);
        }
    }
    // Callbacks last, with the finished transfers off the books: one may Send again.
    std::vector<std::unique_ptr<Transfer>> done;
    done.swap(s.finished);
    const int generation = s.generation;
    for (auto& t : done) {
        // If the first of three callbacks calls Reset, the generation changes and the other two
        // are not called.
        if (s.generation != generation) break;
        ++s.answered;
        if (!t->done) continue;
        // An exception leaving here would keep pumping set, and every later Pump would return at
        // once.
        try {
            t->done(t->response);
        } catch (const std::exception& e) {
            Log::Error(fmt::format("http: the callback of {} {} threw: {}", t->request.method,
                                   LoggableUrl(t->request.url), e.what()));
        } catch (...) {
            Log::Error(fmt::format("http: the callback of {} {} threw", t->request.method,
                                   LoggableUrl(t->request.url)));
        }
    }
    s.pumping = false;
}

// Includes requests that failed to start but are not yet answered; those whose callbacks are
// running have already left the count.
int Client::inFlight() const {
    return int(m_State->live.size() + m_State->failed.size());
}

void Client::Drain(double maxSeconds) {
    State& s = *m_State;
    if (inFlight() == 0 || s.pumping) return;
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    // A negative limit becomes 0, which still allows one Pump.
    const auto deadline = start + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(std::max(0.0, maxSeconds)));
    const long before = s.answered;
    for (;;) {
        Pump();
        if (inFlight() == 0) break;
        const auto now = Clock::now();
        if (now >= deadline) break;
        if (s.live.empty()) continue; // only ones that failed to start: the next pump answers them
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
        // Returns early on network activity. With 1200 ms left it waits at most 50, with 20 left
        // at most 20; the minimum of 1 avoids spinning in the last fraction.
        curl_multi_poll(s.multi, nullptr, 0, int(std::clamp<long long>(left, 1, DRAIN_POLL_MS)), nullptr);
    }
    const int waited = int(s.answered - before);
    if (inFlight() == 0) {
        Log::Info(fmt::format("http: waited for {} request(s) on the way out", waited));
        return;
    }
    Log::Warning(fmt::format("http: gave up on {} request(s) after {:.1f} s", inFlight(),
                             std::chrono::duration<double>(Clock::now() - start).count()));
    Reset();
}

void Client::Reset() {
    State& s = *m_State;
    ++s.generation;
    // Detached before clear, because destroying a Transfer frees its handle.
    for (auto& t : s.live)
        curl_multi_remove_handle(s.multi, t->easy);
    s.live.clear();
    s.failed.clear();
    // A Reset from inside a callback: the pump's own list is dropped when it returns.
    s.finished.clear();
}

} // namespace edgefall::http
