/*
 * Sends each log line to the active capture, the console, the log file and the registered
 * listeners. Every level function goes through Write, which reads its targets and switches from
 * one shared Sinks object. The spdlog sinks used are the single-threaded kind and nothing here
 * takes a lock, so logging must stay on one thread at a time.
 */
#include "engine/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace edgefall::Log {
namespace {

struct Sinks {
    std::shared_ptr<spdlog::logger> console;
    std::shared_ptr<spdlog::logger> file;
    bool consoleEnabled = true;
    bool debugEnabled = false;
    // The innermost live Capture, or null; Write records into this one alone.
    Capture* capture = nullptr;
    std::vector<Listener*> listeners;
    bool telling = false; // inside a listener

    Sinks() {
        console = std::make_shared<spdlog::logger>("edgefall",
                                                   std::make_shared<spdlog::sinks::stderr_color_sink_st>());
        console->set_pattern("%^[%l]%$ %v");
        // A new spdlog logger starts at info and would drop the debug lines that Write lets
        // through.
        console->set_level(spdlog::level::debug);
    }
};

// Built on the first call, so a static object in another source file can already log during
// start-up.
Sinks& sinks() {
    static Sinks s;
    return s;
}

spdlog::level::level_enum ToSpd(Level level) {
    switch (level) {
    case Level::Debug:
        return spdlog::level::debug;
    case Level::Info:
        return spdlog::level::info;
    case Level::Warning:
        return spdlog::level::warn;
    case Level::Error:
        return spdlog::level::err;
    }
    return spdlog::level::info;
}

} // namespace

void Write(Level level, std::string_view text) {
    auto& s = sinks();
    // Comes before the debug filter, so a capture holds debug lines even while they are switched
    // off.
    if (s.capture) s.capture->m_Lines.push_back({level, std::string(text)});
    if (level == Level::Debug && !s.debugEnabled) return;
    // The text is passed as an argument, not as the format, so braces in a message are printed as
    // they stand.
    if (s.consoleEnabled) s.console->log(ToSpd(level), "{}", text);
    if (s.file) {
        s.file->log(ToSpd(level), "{}", text);
        // A kill skips the logger's own flush; info lines are few (a save writes one or two), so
        // each is written through and only the debug chatter waits in the buffer.
        if (level >= Level::Info) s.file->flush();
    }
    if (level >= Level::Info && !s.listeners.empty() && !s.telling) {
        s.telling = true;
        // By index: a listener may go away while it is told.
        for (std::size_t i = 0; i < s.listeners.size(); ++i)
            s.listeners[i]->OnLogLine(level, text);
        s.telling = false;
    }
}

void AddListener(Listener* listener) {
    auto& list = sinks().listeners;
    if (listener && std::find(list.begin(), list.end(), listener) == list.end()) list.push_back(listener);
}

void RemoveListener(Listener* listener) {
    auto& list = sinks().listeners;
    list.erase(std::remove(list.begin(), list.end(), listener), list.end());
}

void Debug(std::string_view text) {
    Write(Level::Debug, text);
}
void Info(std::string_view text) {
    Write(Level::Info, text);
}
void Warning(std::string_view text) {
    Write(Level::Warning, text);
}
void Error(std::string_view text) {
    Write(Level::Error, text);
}

void SetDebugEnabled(bool enabled) {
    sinks().debugEnabled = enabled;
}

void SetConsoleEnabled(bool enabled) {
    sinks().consoleEnabled = enabled;
}

void SetFile(const std::string& path) {
    auto& s = sinks();
    if (s.file) s.file->flush();
    s.file.reset();
    if (path.empty()) return;
    try {
        // The false opens the file for appending, which keeps earlier runs' lines. If opening
        // throws, s.file is still null from the reset above and Write skips it.
        s.file = std::make_shared<spdlog::logger>(
            "edgefall-file", std::make_shared<spdlog::sinks::basic_file_sink_st>(path, false));
        s.file->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
        s.file->set_level(spdlog::level::debug);
    } catch (const spdlog::spdlog_ex& e) {
        // A log file we cannot open must not stop the game; say so on the console only.
        s.console->warn("log file {} could not be opened: {}", path, e.what());
    }
}

// Captures nest like a stack: each remembers the one it replaces and the destructor puts it back,
// so they must end in reverse order of creation.
Capture::Capture() : m_Previous(sinks().capture) {
    sinks().capture = this;
}
Capture::~Capture() {
    sinks().capture = m_Previous;
}

// Matches a substring, case-sensitively; an empty text matches any line of that level.
bool Capture::Contains(Level level, std::string_view text) const {
    for (const auto& l : m_Lines)
        if (l.level == level && l.text.find(text) != std::string::npos) return true;
    return false;
}

size_t Capture::Count(Level level) const {
    size_t n = 0;
    for (const auto& l : m_Lines)
        if (l.level == level) ++n;
    return n;
}

} // namespace edgefall::Log
