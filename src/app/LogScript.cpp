/*
 * Collects time-stamped lines in a bounded queue and draws them in a console window. Lines come in
 * two ways: from the engine log through OnLogLine, once Awake has registered the listener, and
 * from Log, which also writes to the engine log and sets m_Writing so that its own line is not
 * stored twice. Both end in Append. OnDestroy must unregister, since the log was handed a pointer
 * to this object.
 */
#include "app/LogScript.h"

#include "core/TimeUtil.h"
#include "engine/Overlay.h"

#include <spdlog/fmt/fmt.h>

#include <cmath>
#include <ctime>

namespace edgefall {
namespace {

constexpr Color WARNING_COLOR{255, 214, 90, 255};
constexpr Color ERROR_COLOR{255, 110, 100, 255};
constexpr Color INFO_COLOR{225, 225, 225, 255};
constexpr double DAY_MS = 86'400'000.0;
constexpr std::time_t EPOCH_2015_UTC = 1420070400;

} // namespace

void LogScript::Awake() {
    Log::AddListener(this);
}

void LogScript::OnDestroy() {
    Log::RemoveListener(this);
}

std::string LogScript::ClockText() {
    // The wall clock is read only through TimeUtil, whose milliseconds count from 2015's first
    // local midnight; adding that midnight back gives the local time of day.
    std::tm local{};
    const std::time_t epoch = EPOCH_2015_UTC;
    localtime_r(&epoch, &local);
    const double wallMs =
        TimeUtil::CurrentMilliseconds() + (double(EPOCH_2015_UTC) + double(local.tm_gmtoff)) * 1000.0;
    // fmod keeps the sign of wallMs; adding a day turns one hour before midnight into 23:00.
    double ofDay = std::fmod(wallMs, DAY_MS);
    if (ofDay < 0.0) ofDay += DAY_MS;
    const auto seconds = long(ofDay / 1000.0);
    const long hour24 = seconds / 3600;
    // Hours 0 and 12 both give 12, and 15 gives 3; the text carries no morning or afternoon mark.
    const long hour12 = hour24 % 12 == 0 ? 12 : hour24 % 12;
    return fmt::format("{:02}:{:02}:{:02}", hour12, (seconds / 60) % 60, seconds % 60);
}

void LogScript::Log(std::string_view message) {
    Log(std::string_view(), message);
}

void LogScript::Log(std::string_view tag, std::string_view message) {
    std::string line = tag.empty() ? std::string(message) : fmt::format("[{}]: {}", tag, message);
    // The line is ours: the engine log hands it back to us, and we take it from here instead.
    m_Writing = true;
    Log::Info(line);
    m_Writing = false;
    Append(Log::Level::Info, line);
}

void LogScript::OnLogLine(Log::Level level, std::string_view text) {
    if (m_Writing) return;
    Append(level, text);
}

void LogScript::Append(Log::Level level, std::string_view message) {
    // Making room before the push keeps the queue at 500 lines at most, with the oldest dropped.
    if (m_Lines.size() >= MAX_LINES) m_Lines.pop_front();
    m_Lines.push_back({level, fmt::format("[{}]::{}", ClockText(), message)});
}

void LogScript::ShowHideLog() {
    isShowing = !isShowing;
}

void LogScript::ClearLog() {
    m_Lines.clear();
}

void LogScript::AddEnter() {
    if (m_Lines.size() >= MAX_LINES) m_Lines.pop_front();
    // Goes around Append, so this line has no time stamp and Draw finds its text empty.
    m_Lines.push_back({Log::Level::Info, {}});
    m_ScrollDown = true;
}

std::string LogScript::text() const {
    std::string all;
    for (const Line& l : m_Lines) {
        all += '\n';
        all += l.text;
    }
    return all;
}

void LogScript::Draw(ImmediateUI& ui, Vec2 position, Vec2 areaSize, float scale) {
    if (ui.BeginWindow("Log", position, scale)) {
        if (ui.Button(isShowing ? "Hide" : "Show")) ShowHideLog();
        ui.SameLine();
        if (ui.Button("Clear")) ClearLog();
        ui.SameLine();
        if (ui.Button("Enter")) AddEnter();
        if (isShowing) {
            if (ui.BeginScroll("Lines", areaSize, m_ScrollDown)) {
                for (const Line& l : m_Lines) {
                    const Color c = l.level == Log::Level::Error     ? ERROR_COLOR
                                    : l.level == Log::Level::Warning ? WARNING_COLOR
                                                                     : INFO_COLOR;
                    // An AddEnter line has empty text; a single space is drawn in its place.
                    ui.ColoredLabel(l.text.empty() ? " " : l.text.c_str(), c);
                }
            }
            ui.EndScroll();
            // A scroll request is used up by one drawn area; made while the lines are hidden, it
            // waits until they are shown.
            m_ScrollDown = false;
        }
    }
    ui.EndWindow();
}

} // namespace edgefall
