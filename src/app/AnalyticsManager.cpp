/*
 * Turns game events, log lines and non-fatal errors into single-line JSON records and appends them
 * to two files. The event methods meet in SendEvent, while Log and both CrashLog overloads build
 * their own record; all of them go through Dump for the text and Append for the write. Each file
 * has its own Sink, whose failing flag carries over between writes. The folder is looked up again
 * at every write, so a change takes effect with the next record.
 */
#include "app/AnalyticsManager.h"

#include "core/TimeUtil.h"
#include "engine/Application.h"
#include "engine/Log.h"

#include <nlohmann/json.hpp>
#include <spdlog/fmt/fmt.h>

#include <cstdio>

namespace edgefall {
namespace {

// An indent of -1 keeps the record on one line, and line breaks inside texts come out escaped, so
// one record is one line of the file.
std::string Dump(const nlohmann::json& j) {
    // Texts from anywhere (status names, resource names) may hold broken UTF-8; replace, never throw.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// "data" and "data/" give the same path; an empty folder leaves the bare name, relative to the
// working directory.
std::string Join(const std::string& folder, const char* name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

} // namespace

AnalyticsManager& AnalyticsManager::Instance() {
    static AnalyticsManager instance;
    return instance;
}

void AnalyticsManager::SetFolder(std::string folder) {
    m_Folder = std::move(folder);
    // A failure belonged to the old folder; the first one in the new folder is news.
    m_Analytics.failing = false;
    m_Crash.failing = false;
}

std::string AnalyticsManager::folder() const {
    return m_Folder.empty() ? Application::persistentDataPath() : m_Folder;
}

std::string AnalyticsManager::analyticsPath() const {
    return Join(folder(), m_Analytics.fileName);
}
std::string AnalyticsManager::crashPath() const {
    return Join(folder(), m_Crash.fileName);
}

// Opens and closes the file for each record, so nothing stays buffered between calls. The line
// comes without its newline, which is added here.
void AnalyticsManager::Append(Sink& sink, const std::string& line) {
    const std::string path = Join(folder(), sink.fileName);
    bool ok = false;
    if (std::FILE* f = std::fopen(path.c_str(), "ab")) {
        ok = std::fwrite(line.data(), 1, line.size(), f) == line.size() && std::fputc('\n', f) != EOF;
        // Buffered bytes may reach the disk only at fclose, so its result counts too. It stands
        // first in the condition so that the file is closed even after a failed write.
        ok = (std::fclose(f) == 0) && ok;
    }
    if (ok) {
        sink.failing = false;
    } else if (!sink.failing) {
        sink.failing = true;
        // Qualified because the member function Log hides the engine's Log inside this class.
        edgefall::Log::Warning(fmt::format("AnalyticsManager: cannot write {}; reports are dropped", path));
    }
}

void AnalyticsManager::SendEvent(std::string_view name,
                                 std::optional<std::pair<std::string_view, int32_t>> param) {
    nlohmann::json j{{"time", TimeUtil::CurrentMilliseconds()}, {"kind", "event"}, {"name", name}};
    // EventUpgradeSword(12) gives "params":{"level":12}; without a parameter the key is left out
    // altogether.
    if (param) j["params"] = nlohmann::json{{std::string(param->first), param->second}};
    Append(m_Analytics, Dump(j));
}

void AnalyticsManager::EventStartGame() {
    edgefall::Log::Info("Start game log");
    SendEvent("start_game", std::nullopt);
}

void AnalyticsManager::EventEnterStage(int32_t stageNum) {
    SendEvent(fmt::format("enter_stage_{}", stageNum), std::nullopt);
}

void AnalyticsManager::EventClearBoss(int32_t stageNum) {
    SendEvent(fmt::format("clear_boss_{}", stageNum), std::nullopt);
}

void AnalyticsManager::EventFailBoss(int32_t stageNum) {
    SendEvent(fmt::format("fail_boss_{}", stageNum), std::nullopt);
}

void AnalyticsManager::Event(std::string_view key) {
    SendEvent(key, std::nullopt);
}

void AnalyticsManager::EventUpgradeSword(int32_t swordLevel) {
    SendEvent("sword_level", std::pair<std::string_view, int32_t>{"level", swordLevel});
}

void AnalyticsManager::Log(std::string_view msg) {
    nlohmann::json j{{"time", TimeUtil::CurrentMilliseconds()}, {"kind", "log"}, {"message", msg}};
    Append(m_Crash, Dump(j));
}

void AnalyticsManager::CrashLog(std::string_view msg) {
    edgefall::Log::Error(msg);
    nlohmann::json j{{"time", TimeUtil::CurrentMilliseconds()}, {"kind", "crash"}, {"message", msg}};
    Append(m_Crash, Dump(j));
}

void AnalyticsManager::CrashLog(std::string_view msg, std::string_view key) {
    edgefall::Log::Error(msg);
    edgefall::Log::Error(key);
    nlohmann::json j{{"time", TimeUtil::CurrentMilliseconds()},
                     {"kind", "crash"},
                     {"message", msg},
                     {"key", {{"ERR_MSG", key}}}};
    Append(m_Crash, Dump(j));
}

} // namespace edgefall
