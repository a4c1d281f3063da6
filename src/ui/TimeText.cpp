#include "ui/TimeText.h"

#include "core/TimeUtil.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Text.h"

#include <spdlog/fmt/fmt.h>

#include <cmath>

namespace edgefall {
namespace {
constexpr const char* TICK = "TickTimer";
}

void TimeText::Awake() {
    if (!m_Text) m_Text = GetComponent<Text>();
}

void TimeText::InitializeTenths(int32_t tenths) {
    m_TotalTime = tenths;
    m_CurrTime = tenths;
    SetVisible(false);
    AssignTimeText(m_CurrTime / 10);
}

void TimeText::Initialize(int32_t second) {
    InitializeTenths(second * 10);
}
void TimeText::Initialize(int32_t minute, int32_t second) {
    Initialize(minute * 60 + second);
}
void TimeText::Initialize(int32_t hour, int32_t minute, int32_t second) {
    Initialize(TimeUtil::ToSeconds(hour, minute, second));
}
void TimeText::Initialize(double ms) {
    InitializeTenths(int32_t(int64_t(std::trunc(ms)) / 100));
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
    if (m_CurrTime != 0) {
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

std::string TimeText::Format(int32_t totalSeconds) {
    int32_t m = 0, s = 0;
    TimeUtil::FromSecond(totalSeconds, m, s);
    return fmt::format("{:02}:{:02}", m, s);
}

void TimeText::AssignTimeText(int32_t totalSeconds) {
    if (m_Text) m_Text->SetText(Format(totalSeconds));
}

void TimeText::SetVisible(bool visible) {
    if (m_Text) m_Text->SetEnabled(visible);
}

} // namespace edgefall
