#include "ui/TimeText.h"

#include "core/TimeUtil.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Text.h"

#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <cmath>

namespace edgefall {
namespace {
constexpr const char* TICK = "TickTimer";
}

void TimeText::Awake() {
    if (!m_Text) m_Text = GetComponent<Text>();
}

void TimeText::InitializeTenths(int64_t tenths) {
    // A negative span would count down past 0 and never finish.
    tenths = std::max<int64_t>(tenths, 0);
    m_TotalTime = tenths;
    m_CurrTime = tenths;
    SetVisible(false);
    AssignTimeText(m_CurrTime / 10);
}

void TimeText::Initialize(int32_t second) {
    InitializeTenths(int64_t(second) * 10);
}
void TimeText::Initialize(int32_t minute, int32_t second) {
    InitializeTenths((int64_t(minute) * 60 + second) * 10);
}
void TimeText::Initialize(int32_t hour, int32_t minute, int32_t second) {
    InitializeTenths((int64_t(hour) * 3600 + int64_t(minute) * 60 + second) * 10);
}
void TimeText::Initialize(double ms) {
    // NaN and negatives are no time; the cap keeps the conversion defined (about 29 million years).
    constexpr double MAX_MS = 9.0e17;
    if (!(ms > 0.0)) ms = 0.0;
    InitializeTenths(int64_t(std::trunc(std::min(ms, MAX_MS))) / 100);
}

void TimeText::StartTimer(std::function<void()> finishCallback) {
    // Callers always give one; an empty one is logged here and skipped at the finish.
    if (!finishCallback) Log::Error("TimeText::StartTimer - finishCallback is empty");
    m_FinishCallback = std::move(finishCallback);
    SetVisible(true);
    if (IsInvoking(TICK)) return;
    // The first tick comes at once; a tick that finishes cancels the repeat scheduled here.
    InvokeRepeating(
        TICK, [this] { TickTimer(); }, 0.1f, 0.1f);
    TickTimer();
}

void TimeText::Stop() {
    SetVisible(false);
    CancelInvoke(TICK);
}

void TimeText::TickTimer() {
    if (m_CurrTime > 0) {
        --m_CurrTime;
    } else {
        m_CurrTime = m_TotalTime;
        SetVisible(false);
        // Copied: the callback may replace itself through StartTimer.
        auto callback = m_FinishCallback;
        if (callback) callback();
        CancelInvoke();
    }
    AssignTimeText(m_CurrTime / 10);
}

std::string TimeText::Format(int64_t totalSeconds) {
    int32_t m = 0, s = 0;
    TimeUtil::FromSecond(totalSeconds, m, s);
    return fmt::format("{:02}:{:02}", m, s);
}

void TimeText::AssignTimeText(int64_t totalSeconds) {
    if (m_Text) m_Text->SetText(Format(totalSeconds));
}

void TimeText::SetVisible(bool visible) {
    if (m_Text) m_Text->SetEnabled(visible);
}

} // namespace edgefall
