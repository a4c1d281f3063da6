#pragma once
// Usage events and problem reports. There is no outside service behind it on this platform:
// both streams are appended as JSON lines to files in the data folder, "analytics.jsonl" and
// "crash.jsonl". Nothing here ever fails towards the caller.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace edgefall {

class AnalyticsManager final {
  public:
    static AnalyticsManager& Instance();

    // Where the two files go. Until set (or when set to empty) the persistent-data folder of
    // the Application is used. A new folder's first failed write is reported afresh.
    void SetFolder(std::string folder);
    std::string analyticsPath() const;
    std::string crashPath() const;

    void EventStartGame();
    void EventEnterStage(int32_t stageNum);
    void EventClearBoss(int32_t stageNum);
    void EventFailBoss(int32_t stageNum);
    void Event(std::string_view key);
    void EventUpgradeSword(int32_t swordLevel);

    // A log line for the next crash report.
    void Log(std::string_view msg);
    // A non-fatal error; also written to the error log.
    void CrashLog(std::string_view msg);
    // A non-fatal error with the custom key "ERR_MSG" set to key.
    void CrashLog(std::string_view msg, std::string_view key);

  private:
    AnalyticsManager() = default;
    std::string folder() const;
    void SendEvent(std::string_view name, std::optional<std::pair<std::string_view, int32_t>> param);
    struct Sink {
        const char* fileName;
        bool failing = false; // a failed write is reported once per run of failures
    };
    void Append(Sink& sink, const std::string& line);

    std::string m_Folder;
    Sink m_Analytics{"analytics.jsonl"};
    Sink m_Crash{"crash.jsonl"};
};

} // namespace edgefall
