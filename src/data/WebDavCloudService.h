#pragma once
// The games service over a WebDAV server the player names: the saved game and the leaderboard are
// files in "<address>/edgefall/". Every answer arrives through the transport's callbacks (the
// next pumps), never inside a call; no failure of the server stops the game or touches local state.
#include "data/ICloudService.h"
#include "engine/Http.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace edgefall {

class WebDavCloudService final : public ICloudService {
  public:
    static constexpr const char* NAME = "WebDavCloudService";
    static constexpr const char* TOAST_LEADERBOARD_LOGIN = "TOAST_LEADERBOARD_LOGIN";
    static constexpr const char* SAVE_FILE = "sdc.bin";
    static constexpr const char* LEADERBOARD_FILE = "leaderboard-max_damage.json";
    // The ETag of the cloud copy this computer last wrote, kept across runs so a later run can tell
    // its own copy from one another computer wrote since.
    static constexpr const char* ETAG_PREF = "WEBDAV_LAST_ETAG";
    static constexpr const char* UNANSWERED_PREF = "WEBDAV_UNANSWERED_WRITE";
    static constexpr int LEADERBOARD_TRIES = 4;
    static constexpr size_t LEADERBOARD_TOP = 10;

    struct LeaderboardEntry {
        std::string name;
        int64_t record = 0;
        int64_t time = 0; // wall-clock milliseconds of the post
    };
    struct Counters {
        int saves = 0;     // blocks the server took
        int failures = 0;  // requests the server refused or never answered
        int conflicts = 0; // saves held back because the cloud copy changed elsewhere
    };

    // value is empty for a crash line of one message only.
    using CrashReport = std::function<void(std::string_view message, std::string_view value)>;
    using LeaderboardShown = std::function<void(const std::vector<LeaderboardEntry>& top)>;

    explicit WebDavCloudService(http::ITransport& transport = http::Client::Instance());

    // The sign-in window's answers. A new address or user signs out and forgets the ETag seen.
    void Configure(std::string address, std::string user, std::string password);
    const std::string& address() const { return m_Address; }
    const std::string& user() const { return m_User; }
    bool configured() const { return !m_Address.empty(); }
    bool isSignedIn() const { return m_SignedIn; }
    const Counters& counters() const { return m_Counters; }
    const std::string& lastETag() const { return m_LastETag; }
    bool saveInFlight() const { return m_SaveInFlight; }
    // When the server last wrote the cloud copy read by the latest load ("YYYY-MM-DD HH:MM" local;
    // empty when it did not say): dates a copy saved before saves kept their own time.
    const std::string& loadedCopyTime() const { return m_LoadedCopyTime; }

    // How long a request may take before it is a failure; a slow server must fail in seconds, and
    // tests make it fail sooner still.
    void SetTimeouts(int connectMs, int totalMs) {
        m_ConnectTimeoutMs = connectMs;
        m_TotalTimeoutMs = totalMs;
    }

    // The analytics crash lines live above this folder: the app hands in how to write one.
    // Without it the line goes to the error log only.
    void SetCrashReport(CrashReport report) { m_CrashReport = std::move(report); }
    // The cloud copy changed behind this computer's back; nothing was overwritten, and the block
    // that was refused is kept beside it as "sdc.bin.conflict-<ms>" before this is called. The
    // window that lets the player choose hangs here.
    void SetOnConflict(std::function<void()> onConflict) { m_OnConflict = std::move(onConflict); }
    // The player's answer to a conflict: this computer's game goes over the cloud copy, whatever
    // version it is now, with the newest block (or at the next save). Keeping the cloud's game
    // instead is a LoadFromCloud.
    void KeepThisComputersCopy();
    // The copy the latest load handed over replaced the game here: later saves build on it and may
    // go over it. Until then a load only offers it, and saves meeting it write nothing over it.
    void TakeLoadedCopy();
    // The cloud version put before the player (by a load or a conflict) and neither taken nor
    // turned down yet; saves meeting it keep this computer's newest block beside it instead.
    const std::string& offeredETag() const { return m_OfferedETag; }
    const std::string& keptBesideName() const { return m_KeptBeside; }
    // The leaderboard screen: the best entries, highest record first.
    void SetOnLeaderboard(LeaderboardShown shown) { m_OnLeaderboard = std::move(shown); }
    // The name posted beside the record; the user name when empty.
    void SetPlayerName(std::string name) { m_PlayerName = std::move(name); }

    void Initialize() override;
    void SignIn(Callback successCallback, Callback failureCallback) override;
    void SignOut() override;
    void PostToLeaderBoard(std::string_view key, int32_t value) override;
    void ShowLeaderboard() override;
    void SaveToCloud(std::span<const uint8_t> savedData) override;
    void LoadFromCloud(LoadedCallback loadSuccessCallback, Callback loadFailedCallback) override;

    // Weak and strong forms name the same version for our compare: "W/\"x\"" -> "\"x\"".
    static std::string NormalizeETag(std::string_view etag);
    static std::string StatusName(const http::Response& response);
    // An HTTP date ("Thu, 24 Dec 2026 16:52:15 GMT") as "YYYY-MM-DD HH:MM" local time; empty when
    // it does not parse.
    static std::string LocalTimeOfHttpDate(std::string_view date);
    static bool ParseLeaderboard(std::string_view body, std::vector<LeaderboardEntry>& out);
    static std::string LeaderboardJson(const std::vector<LeaderboardEntry>& entries);

  private:
    std::string FolderUrl() const;
    std::string FileUrl(std::string_view name) const;
    http::Request MakeRequest(std::string method, std::string url) const;
    void Crash(std::string_view message, std::string_view value);
    void Fail(std::string_view what, const http::Response& response);
    void Remember(std::string etag);
    void MarkUnanswered(std::string mark);
    static std::string Mark(std::span<const uint8_t> block);

    void StartSave();
    void OnSaveHead(const http::Response& head);
    void OnSavePut(const http::Response& put);
    void OnSaveReadBack(const http::Response& head);
    void FinishSave();
    void Conflict(std::string_view why, std::string cloudETag);
    void KeepBeside(bool ask);
    void ForgetOffer();
    // Signed out: what is in flight or waiting belongs to a session that is over.
    void EndSession();

    void PostMaxDamage(int32_t value, int triesLeft);
    void PostFinished();

    http::ITransport& m_Transport;
    std::string m_Address; // without a trailing slash
    std::string m_User;
    std::string m_Password;
    std::string m_PlayerName;
    bool m_SignedIn = false;
    int m_ConnectTimeoutMs;
    int m_TotalTimeoutMs;
    // Bumped by Configure and SignOut: answers to requests of an earlier session are dropped.
    uint64_t m_Session = 0;
    int m_PostsInFlight = 0;       // leaderboard posts not yet ended
    bool m_ShowAfterPosts = false; // the board was asked for while one was

    std::vector<uint8_t> m_SavedData; // the latest block asked for
    std::vector<uint8_t> m_Sending;   // the block of the save in flight
    // "<size>:<crc32>" of a block whose write got no answer: it may be the cloud copy now. Kept
    // across runs too (a quit that gave up waiting), for the same server only.
    std::string m_Unanswered;
    bool m_SavePending = false;
    bool m_SaveInFlight = false;
    bool m_Overwrite = false; // the next save writes over the copy found, chosen by the player
    std::string m_LastETag;   // normalized; empty when this computer has seen no cloud copy
    std::string m_LoadedETag; // normalized; the copy the latest load handed over
    std::string m_OfferedETag;
    std::string m_KeptBeside; // "sdc.bin.conflict-<ms>" holding this computer's game while offered
    int64_t m_LastKeptMs = 0;

    std::string m_LoadedCopyTime;

    LoadedCallback m_LoadCompleteCallback;
    Callback m_LoadFailedCallback;

    CrashReport m_CrashReport;
    std::function<void()> m_OnConflict;
    LeaderboardShown m_OnLeaderboard;
    Counters m_Counters;
};

} // namespace edgefall
