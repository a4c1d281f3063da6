#include "data/WebDavCloudService.h"

#include "core/TimeUtil.h"
#include "data/CloudServiceManager.h"
#include "engine/Crc32.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"

#include <algorithm>
#include <ctime>
#include <nlohmann/json.hpp>
#include <spdlog/fmt/fmt.h>

namespace edgefall {

namespace {
// A slow server is a failure, not a stall: the player never waits on it, and a save held this
// long is overtaken by the next one anyway.
constexpr int CONNECT_TIMEOUT_MS = 5000;
constexpr int TOTAL_TIMEOUT_MS = 20000;
constexpr const char* PROPFIND_BODY = "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                                      "<propfind xmlns=\"DAV:\"><prop><resourcetype/></prop></propfind>";

bool IsWeak(std::string_view etag) {
    return etag.starts_with("W/");
}
} // namespace

WebDavCloudService::WebDavCloudService(http::ITransport& transport)
    : m_Transport(transport), m_ConnectTimeoutMs(CONNECT_TIMEOUT_MS), m_TotalTimeoutMs(TOTAL_TIMEOUT_MS) {}

void WebDavCloudService::Configure(std::string address, std::string user, std::string password) {
    while (!address.empty() && address.back() == '/')
        address.pop_back();
    if (address != m_Address || user != m_User) {
        EndSession();
        m_LastETag.clear();
        m_LoadedETag.clear();
        m_Unanswered.clear();
        // What an earlier run kept counts only for the same server.
        const std::string kept = PlayerPrefs::GetString(ETAG_PREF);
        const std::string prefix = address + "\n";
        if (!address.empty() && kept.starts_with(prefix)) m_LastETag = kept.substr(prefix.size());
        const std::string unanswered = PlayerPrefs::GetString(UNANSWERED_PREF);
        if (!address.empty() && unanswered.starts_with(prefix))
            m_Unanswered = unanswered.substr(prefix.size());
    }
    m_Address = std::move(address);
    m_User = std::move(user);
    m_Password = std::move(password);
}

std::string WebDavCloudService::NormalizeETag(std::string_view etag) {
    if (IsWeak(etag)) etag.remove_prefix(2);
    return std::string(etag);
}

std::string WebDavCloudService::StatusName(const http::Response& response) {
    if (response.status > 0) return std::to_string(response.status);
    return "no answer (" + (response.error.empty() ? std::string("unknown") : response.error) + ")";
}

std::string WebDavCloudService::LocalTimeOfHttpDate(std::string_view date) {
    std::tm tm{};
    const std::string text(date);
    const char* end = strptime(text.c_str(), "%a, %d %b %Y %H:%M:%S GMT", &tm);
    if (!end || *end != '\0') return {};
    const std::time_t t = timegm(&tm);
    std::tm local{};
    if (t == std::time_t(-1) || !localtime_r(&t, &local)) return {};
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                       local.tm_hour, local.tm_min);
}

std::string WebDavCloudService::FolderUrl() const {
    return m_Address + "/edgefall/";
}

std::string WebDavCloudService::FileUrl(std::string_view name) const {
    return FolderUrl() + std::string(name);
}

http::Request WebDavCloudService::MakeRequest(std::string method, std::string url) const {
    http::Request r;
    r.method = std::move(method);
    r.url = std::move(url);
    r.user = m_User;
    r.password = m_Password;
    r.connectTimeoutMs = m_ConnectTimeoutMs;
    r.totalTimeoutMs = m_TotalTimeoutMs;
    return r;
}

void WebDavCloudService::Crash(std::string_view message, std::string_view value) {
    if (m_CrashReport) {
        m_CrashReport(message, value);
    } else {
        Log::Error(value.empty() ? std::string(message) : std::string(message) + " - " + std::string(value));
    }
}

void WebDavCloudService::Fail(std::string_view what, const http::Response& response) {
    ++m_Counters.failures;
    Log::Error(fmt::format("{}::{} - the server answered {}", NAME, what, StatusName(response)));
}

void WebDavCloudService::Remember(std::string etag) {
    m_LastETag = NormalizeETag(etag);
    PlayerPrefs::SetString(ETAG_PREF, m_Address + "\n" + m_LastETag);
}

std::string WebDavCloudService::Mark(std::span<const uint8_t> block) {
    return fmt::format("{}:{:08x}", block.size(), Crc32(block));
}

void WebDavCloudService::MarkUnanswered(std::string mark) {
    if (mark == m_Unanswered) return;
    m_Unanswered = std::move(mark);
    if (m_Unanswered.empty())
        PlayerPrefs::DeleteKey(UNANSWERED_PREF);
    else
        PlayerPrefs::SetString(UNANSWERED_PREF, m_Address + "\n" + m_Unanswered);
}

void WebDavCloudService::Initialize() {
    Log::Info(fmt::format("{}::Initialize - {}", NAME, configured() ? m_Address : "no server set"));
}

void WebDavCloudService::SignIn(Callback successCallback, Callback failureCallback) {
    if (!configured()) {
        Crash("Login Failed", "Login Result : no server set");
        if (failureCallback) failureCallback();
        return;
    }
    const uint64_t session = m_Session;
    auto fail = [this, failureCallback](const http::Response& r) {
        ++m_Counters.failures;
        Crash("Login Failed", "Login Result : " + StatusName(r));
        if (failureCallback) failureCallback();
    };
    auto succeed = [this, successCallback] {
        m_SignedIn = true;
        Log::Info(fmt::format("{}::SignIn - signed in to {}", NAME, m_Address));
        if (successCallback) successCallback();
    };
    http::Request find = MakeRequest("PROPFIND", FolderUrl());
    find.headers = {{"Depth", "0"}, {"Content-Type", "application/xml; charset=utf-8"}};
    find.body = PROPFIND_BODY;
    m_Transport.Send(std::move(find), [this, session, fail, succeed](const http::Response& r) {
        if (session != m_Session) return;
        if (r.status == 207 || r.ok()) return succeed();
        if (r.status != 404) return fail(r);
        // A server the game has never used: its folder is made on the first sign-in.
        m_Transport.Send(MakeRequest("MKCOL", FolderUrl()),
                         [this, session, fail, succeed](const http::Response& m) {
                             if (session != m_Session) return;
                             // 405: made meanwhile by another computer.
                             if (m.ok() || m.status == 405) return succeed();
                             fail(m);
                         });
    });
}

void WebDavCloudService::SignOut() {
    Log::Info(fmt::format("{}::SignOut", NAME));
    EndSession();
}

void WebDavCloudService::EndSession() {
    m_SignedIn = false;
    ++m_Session; // answers still on their way are dropped
    m_SaveInFlight = false;
    m_SavePending = false;
    m_PostsInFlight = 0;
    m_ShowAfterPosts = false;
    ForgetOffer();
}

// --- saves ---------------------------------------------------------------------------------------

void WebDavCloudService::SaveToCloud(std::span<const uint8_t> savedData) {
    Log::Info(fmt::format("{}::SaveToCloud", NAME));
    if (!m_SignedIn) {
        Log::Warning(">> 로그인이 안 되어 있음");
        return;
    }
    Log::Warning(">> 클라우드 저장 프로세스 시작");
    m_SavedData.assign(savedData.begin(), savedData.end());
    m_SavePending = true;
    // One save on the wire at a time; saves asked for meanwhile collapse into the newest block.
    if (!m_SaveInFlight) StartSave();
}

void WebDavCloudService::StartSave() {
    m_SaveInFlight = true;
    m_SavePending = false;
    m_Sending = m_SavedData;
    const uint64_t session = m_Session;
    m_Transport.Send(MakeRequest("HEAD", FileUrl(SAVE_FILE)), [this, session](const http::Response& r) {
        if (session == m_Session) OnSaveHead(r);
    });
}

void WebDavCloudService::OnSaveHead(const http::Response& head) {
    if (!head.ok() && head.status != 404) {
        ++m_Counters.failures;
        Log::Error("게임 세이브 공간 열기 실패... : " + StatusName(head));
        return FinishSave();
    }
    const std::string current = head.ok() ? head.Header("etag") : std::string();
    // The server may ignore If-Match; the copy must still be the one this computer saw last.
    if (m_Overwrite) {
        m_Overwrite = false;
        if (head.ok()) m_LastETag = NormalizeETag(current);
    }
    if (head.ok() && NormalizeETag(current) != m_LastETag && !m_Unanswered.empty()) {
        // Our last write went unanswered and may have landed: a copy byte for byte that block is
        // this computer's own, not another's.
        const uint64_t session = m_Session;
        m_Transport.Send(MakeRequest("GET", FileUrl(SAVE_FILE)), [this, session](const http::Response& r) {
            if (session != m_Session) return;
            const bool ours = r.ok() && !r.Header("etag").empty() &&
                              Mark(std::span(reinterpret_cast<const uint8_t*>(r.body.data()),
                                             r.body.size())) == m_Unanswered;
            MarkUnanswered({});
            if (ours) {
                Log::Info(fmt::format("{}::SaveToCloud - the unanswered write had landed", NAME));
                Remember(r.Header("etag"));
            }
            if (!r.ok() && r.status != 404) {
                ++m_Counters.failures;
                Log::Error("게임 세이브 공간 열기 실패... : " + StatusName(r));
                return FinishSave();
            }
            OnSaveHead(r);
        });
        return;
    }
    if (head.ok() && NormalizeETag(current) != m_LastETag) {
        // The copy the player is being asked about (or nobody could answer for): nothing goes over
        // it, and this computer's newest game waits beside it.
        if (!m_OfferedETag.empty() && NormalizeETag(current) == m_OfferedETag) return KeepBeside(false);
        return Conflict(m_LastETag.empty() ? "a cloud copy this computer has never seen"
                                           : "the cloud copy changed since this computer saw it",
                        NormalizeETag(current));
    }
    if (head.status == 404 && !m_LastETag.empty()) {
        // Deleted elsewhere since we saw it: writing a new copy loses nothing of anyone's.
        Log::Warning(fmt::format("{}::SaveToCloud - the cloud copy is gone; a new one is written", NAME));
    }
    Log::Info("게임 세이브 공간 열기 성공!");
    http::Request put = MakeRequest("PUT", FileUrl(SAVE_FILE));
    put.headers.emplace_back("Content-Type", "application/octet-stream");
    if (head.status == 404) {
        put.headers.emplace_back("If-None-Match", "*");
    } else if (!IsWeak(current)) {
        put.headers.emplace_back("If-Match", current);
    }
    // A weak ETag (a file changed within the last second) never matches an If-Match, so the
    // compare above is then the only guard.
    put.body.assign(m_Sending.begin(), m_Sending.end());
    // Until the server answers, the block may land: a quit that gives up waiting still knows.
    MarkUnanswered(Mark(m_Sending));
    const uint64_t session = m_Session;
    m_Transport.Send(std::move(put), [this, session](const http::Response& r) {
        if (session == m_Session) OnSavePut(r);
    });
}

void WebDavCloudService::OnSavePut(const http::Response& put) {
    // Any answer of the server settles whether it wrote the block; none at all does not.
    if (put.status != 0) MarkUnanswered({});
    if (put.status == 412)
        return Conflict("the server refused to write over a copy changed elsewhere (412)", {});
    if (!put.ok()) {
        ++m_Counters.failures;
        Log::Error("게임 저장 실패. : " + StatusName(put));
        return FinishSave();
    }
    ++m_Counters.saves;
    Log::Info("게임 저장 성공!");
    ForgetOffer(); // this computer's game is the cloud copy now
    const std::string etag = put.Header("etag");
    if (!etag.empty()) {
        Remember(etag);
        return FinishSave();
    }
    const uint64_t session = m_Session;
    m_Transport.Send(MakeRequest("HEAD", FileUrl(SAVE_FILE)), [this, session](const http::Response& r) {
        if (session == m_Session) OnSaveReadBack(r);
    });
}

void WebDavCloudService::OnSaveReadBack(const http::Response& head) {
    if (head.ok() && !head.Header("etag").empty()) {
        Remember(head.Header("etag"));
    } else {
        // Saved, but its version is unknown: the next save holds back rather than guess.
        ++m_Counters.failures;
        Log::Error(fmt::format("{}::SaveToCloud - the new copy's ETag could not be read: {}", NAME,
                               StatusName(head)));
    }
    FinishSave();
}

void WebDavCloudService::KeepThisComputersCopy() {
    Log::Info(fmt::format("{}::KeepThisComputersCopy - the next save writes over the cloud copy", NAME));
    m_Overwrite = true;
    if (m_SignedIn && !m_SavedData.empty() && !m_SaveInFlight) {
        m_SavePending = true;
        StartSave();
    }
}

void WebDavCloudService::FinishSave() {
    m_SaveInFlight = false;
    if (m_SavePending && m_SignedIn) StartSave();
}

void WebDavCloudService::TakeLoadedCopy() {
    if (m_LoadedETag.empty()) return;
    // Not kept for later runs: the save file may still hold the game from before (a quit before
    // the next save), and that game must meet the cloud copy as a stranger, not go over it.
    m_LastETag = m_LoadedETag;
    m_LoadedETag.clear();
    ForgetOffer();
}

void WebDavCloudService::ForgetOffer() {
    m_OfferedETag.clear();
    m_KeptBeside.clear();
}

void WebDavCloudService::Conflict(std::string_view why, std::string cloudETag) {
    ++m_Counters.conflicts;
    Log::Warning(fmt::format("{}::SaveToCloud - not saved: {}; nothing was overwritten", NAME, why));
    m_SavePending = false; // the newer blocks would meet the same copy
    // Saves until the player answers meet the same copy: they wait beside it, unasked again.
    m_OfferedETag = std::move(cloudETag);
    m_KeptBeside.clear();
    KeepBeside(true);
}

void WebDavCloudService::KeepBeside(bool ask) {
    // Both copies stay on the server until the player chooses: ours goes beside the other first,
    // under one name for the whole question, so the newest block there is the furthest game.
    const bool fresh = m_KeptBeside.empty();
    if (fresh) {
        // One name per question, never one an earlier question of this run used.
        m_LastKeptMs = std::max(m_LastKeptMs + 1, int64_t(TimeUtil::CurrentMilliseconds()));
        m_KeptBeside = fmt::format("{}.conflict-{}", SAVE_FILE, m_LastKeptMs);
    }
    const std::string name = m_KeptBeside;
    http::Request put = MakeRequest("PUT", FileUrl(name));
    put.headers.emplace_back("Content-Type", "application/octet-stream");
    if (fresh) put.headers.emplace_back("If-None-Match", "*");
    put.body.assign(m_Sending.begin(), m_Sending.end());
    const uint64_t session = m_Session;
    m_Transport.Send(std::move(put), [this, session, name, ask](const http::Response& r) {
        if (session != m_Session) return;
        if (r.ok()) {
            Log::Info(fmt::format("{}::SaveToCloud - this computer's copy is kept as {}", NAME, name));
        } else {
            ++m_Counters.failures;
            Log::Error(fmt::format("{}::SaveToCloud - this computer's copy could not be kept as {}: {}", NAME,
                                   name, StatusName(r)));
        }
        if (ask && m_OnConflict) m_OnConflict();
        FinishSave();
    });
}

// --- loads ---------------------------------------------------------------------------------------

void WebDavCloudService::LoadFromCloud(LoadedCallback loadSuccessCallback, Callback loadFailedCallback) {
    Log::Info(fmt::format("{}::LoadFromCloud", NAME));
    m_LoadCompleteCallback = std::move(loadSuccessCallback);
    m_LoadFailedCallback = std::move(loadFailedCallback);
    auto failed = [this] {
        if (m_LoadFailedCallback) m_LoadFailedCallback();
    };
    if (!m_SignedIn) {
        Log::Error("클라우드에서 게임 불러오기 실패... : not signed in");
        return failed();
    }
    const uint64_t session = m_Session;
    m_Transport.Send(MakeRequest("GET", FileUrl(SAVE_FILE)),
                     [this, session, failed](const http::Response& r) {
                         if (session != m_Session) return;
                         if (r.status == 404) {
                             // Nothing saved yet: an empty saved game, which the caller takes as a failed
                             // load.
                             Log::Info("클라우드에서 게임 불러오기 성공!");
                             return failed();
                         }
                         if (!r.ok()) {
                             ++m_Counters.failures;
                             Log::Error("클라우드에서 게임 불러오기 실패... : " + StatusName(r));
                             Crash("Failed - OpenSavedGameForLoading", StatusName(r));
                             return failed();
                         }
                         Log::Info("클라우드에서 게임 불러오기 성공!");
                         // Offered, not taken: the game here may stay as it is (TakeLoadedCopy).
                         m_LoadedETag = NormalizeETag(r.Header("etag"));
                         if (!m_LoadedETag.empty() && m_LoadedETag != m_LastETag) {
                             if (m_LoadedETag != m_OfferedETag) m_KeptBeside.clear();
                             m_OfferedETag = m_LoadedETag;
                         }
                         m_LoadedCopyTime = LocalTimeOfHttpDate(r.Header("last-modified"));
                         if (r.body.empty()) return failed();
                         std::vector<uint8_t> bytes(r.body.begin(), r.body.end());
                         if (m_LoadCompleteCallback) m_LoadCompleteCallback(bytes);
                     });
}

// --- leaderboard ---------------------------------------------------------------------------------

bool WebDavCloudService::ParseLeaderboard(std::string_view body, std::vector<LeaderboardEntry>& out) {
    out.clear();
    const nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("entries") || !j["entries"].is_array())
        return false;
    for (const auto& e : j["entries"]) {
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || !e.contains("record") ||
            !e["record"].is_number_integer())
            return false;
        LeaderboardEntry entry;
        entry.name = e["name"].get<std::string>();
        entry.record = e["record"].get<int64_t>();
        entry.time = e.contains("time") && e["time"].is_number() ? e["time"].get<int64_t>() : 0;
        out.push_back(std::move(entry));
    }
    std::stable_sort(out.begin(), out.end(), [](const LeaderboardEntry& a, const LeaderboardEntry& b) {
        return a.record > b.record;
    });
    return true;
}

std::string WebDavCloudService::LeaderboardJson(const std::vector<LeaderboardEntry>& entries) {
    nlohmann::json list = nlohmann::json::array();
    for (const LeaderboardEntry& e : entries)
        list.push_back({{"name", e.name}, {"record", e.record}, {"time", e.time}});
    return nlohmann::json{{"entries", list}}.dump(1);
}

void WebDavCloudService::PostToLeaderBoard(std::string_view key, int32_t value) {
    if (!m_SignedIn) return;
    if (key != CloudServiceManager::MAX_DAMAGE_KEY) {
        Crash("Invalid key is passed : " + std::string(key), {});
        return;
    }
    ++m_PostsInFlight;
    PostMaxDamage(value, LEADERBOARD_TRIES);
}

void WebDavCloudService::PostFinished() {
    if (m_PostsInFlight > 0) --m_PostsInFlight;
    if (m_PostsInFlight == 0 && m_ShowAfterPosts) {
        m_ShowAfterPosts = false;
        ShowLeaderboard();
    }
}

void WebDavCloudService::PostMaxDamage(int32_t value, int triesLeft) {
    const uint64_t session = m_Session;
    auto done = [this](bool success) {
        Log::Info(fmt::format("PostMaxDamageToLeaderBoard - success ({})", success ? "True" : "False"));
        PostFinished();
    };
    m_Transport.Send(MakeRequest("GET", FileUrl(LEADERBOARD_FILE)), [=, this](const http::Response& r) {
        if (session != m_Session) return;
        std::vector<LeaderboardEntry> entries;
        if (r.ok()) {
            if (!ParseLeaderboard(r.body, entries)) {
                // Not ours to replace: another poster's board stays as it is.
                ++m_Counters.failures;
                Log::Error(fmt::format("{}::PostToLeaderBoard - the board is not a leaderboard file", NAME));
                return done(false);
            }
        } else if (r.status != 404) {
            Fail("PostToLeaderBoard", r);
            return done(false);
        }
        const std::string name = m_PlayerName.empty() ? m_User : m_PlayerName;
        auto mine = std::find_if(entries.begin(), entries.end(),
                                 [&](const LeaderboardEntry& e) { return e.name == name; });
        // Unix time: the board is read by every computer on the account, whatever its zone.
        const int64_t now = TimeUtil::UnixMilliseconds();
        if (mine == entries.end()) {
            entries.push_back({name, value, now});
        } else if (value > mine->record) {
            mine->record = value;
            mine->time = now;
        } else {
            return done(true); // the board already holds this record or a better one
        }
        http::Request put = MakeRequest("PUT", FileUrl(LEADERBOARD_FILE));
        put.headers.emplace_back("Content-Type", "application/json");
        const std::string etag = r.ok() ? r.Header("etag") : std::string();
        if (!r.ok()) {
            put.headers.emplace_back("If-None-Match", "*");
        } else if (!etag.empty() && !IsWeak(etag)) {
            put.headers.emplace_back("If-Match", etag);
        }
        ParseLeaderboard(LeaderboardJson(entries), entries); // sorted as it is stored
        put.body = LeaderboardJson(entries);
        m_Transport.Send(std::move(put), [=, this](const http::Response& w) {
            if (session != m_Session) return;
            if (w.status == 412 && triesLeft > 1) {
                Log::Info(
                    fmt::format("{}::PostToLeaderBoard - the board changed meanwhile; read again", NAME));
                return PostMaxDamage(value, triesLeft - 1);
            }
            if (!w.ok()) {
                Fail("PostToLeaderBoard", w);
                return done(false);
            }
            // A server that ignores If-Match lets a poster at the same moment write over us: read
            // the board back, and post again when the record is not on it.
            if (triesLeft > 1) return PostMaxDamage(value, triesLeft - 1);
            done(true);
        });
    });
}

void WebDavCloudService::ShowLeaderboard() {
    if (!m_SignedIn) {
        CloudServiceManager::Instance().ShowNotice(TOAST_LEADERBOARD_LOGIN);
        return;
    }
    // The Ranking button posts the record and shows the board at once: a board read beside the
    // post would miss the record it is writing.
    if (m_PostsInFlight > 0) {
        m_ShowAfterPosts = true;
        return;
    }
    const uint64_t session = m_Session;
    m_Transport.Send(MakeRequest("GET", FileUrl(LEADERBOARD_FILE)), [this, session](const http::Response& r) {
        if (session != m_Session) return;
        std::vector<LeaderboardEntry> entries;
        if (r.ok() && !ParseLeaderboard(r.body, entries)) {
            ++m_Counters.failures;
            Log::Error(fmt::format("{}::ShowLeaderboard - the board is not a leaderboard file", NAME));
            return;
        }
        if (!r.ok() && r.status != 404) return Fail("ShowLeaderboard", r);
        if (entries.size() > LEADERBOARD_TOP) entries.resize(LEADERBOARD_TOP);
        if (m_OnLeaderboard) m_OnLeaderboard(entries);
    });
}

} // namespace edgefall
