#include "ui/Timer.h"

#include "engine/FillBar.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "ui/TimeText.h"

#include <algorithm>
#include <cmath>

namespace edgefall {

void Timer::Initialize(float seconds, float updateInterval) {
    m_CurrValue = seconds;
    m_MaxValue = seconds;
    m_Interval = updateInterval;
    SetBar(BAR_SCALE);
}

void Timer::Play(std::function<void()> finishCallback) {
    // One countdown at a time: a second one would drain the bar twice as fast and finish twice.
    if (m_Countdown) StopCoroutine(m_Countdown);
    Reset();
    m_Countdown = StartCoroutine(PlayInternal(std::move(finishCallback)));
}

void Timer::Reset() {
    m_CurrValue = m_MaxValue;
    SetBar(BAR_SCALE);
}

void Timer::Stop() {
    StopAllCoroutines();
    m_Countdown = {};
}

Routine Timer::PlayInternal(std::function<void()> finishCallback) {
    float elapsed = 0.f;
    if (m_CurrValue > 0.f) co_await WaitForFrame();
    for (;;) {
        elapsed += Time::deltaTime();
        m_CurrValue = m_MaxValue - elapsed;
        // A zero duration has no fraction to show; the bar is simply empty.
        SetBar(m_MaxValue > 0.f ? int(m_CurrValue / m_MaxValue * float(BAR_SCALE)) : 0);
        if (m_CurrValue > 0.f) {
            co_await WaitForFrame();
            continue;
        }
        if (finishCallback) finishCallback();
        co_return;
    }
}

void Timer::SetBar(int value) {
    ShowTimeLeft();
    if (!m_ProgressBar) return;
    m_ProgressBar->SetMaxValue(BAR_SCALE);
    m_ProgressBar->SetValue(value);
}

void Timer::ShowTimeLeft() {
    if (!m_TimeText) return;
    // Whole seconds rounded down, as every time text of the game counts.
    const int seconds = int(std::floor(std::max(m_CurrValue, 0.f)));
    if (seconds == m_ShownSeconds && !m_TimeText->text.empty()) return;
    m_ShownSeconds = seconds;
    m_TimeText->SetText(TimeText::Format(seconds));
}

} // namespace edgefall
