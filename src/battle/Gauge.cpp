#include "battle/Gauge.h"

#include "core/IntegerUtil.h"
#include "engine/FillBar.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "ui/NotationRedraw.h"

#include <algorithm>
#include <cmath>

namespace edgefall {

void Gauge::Awake() {
    if (m_Bar) {
        m_Bar->SetMaxValue(BAR_MAX);
        m_Bar->SetValue(m_BarValue);
    }
    RedrawOnNotationChange(this, [this] {
        if (m_Text && !m_Text->text.empty()) ShowNumber(m_ShownValue);
    });
}

void Gauge::OnDestroy() {
    EventManager::Instance().UnlistenAll(this);
}

void Gauge::OnDisable() {
    m_Refill = {};
    m_Refilling = false;
}

const char* Gauge::textValue() const {
    return m_Text ? m_Text->text.c_str() : "";
}

int Gauge::BarFor(double value) const {
    // A zero maximum (nothing to show) reads as empty rather than dividing by zero.
    if (!(m_MaxValue > 0.0)) return value > 0.0 ? BAR_MAX : 0;
    const double bar = std::ceil(value / m_MaxValue * double(BAR_MAX));
    if (!(bar > 0.0)) return 0;
    return bar >= double(BAR_MAX) ? BAR_MAX : int(bar);
}

void Gauge::SetBar(int value) {
    m_BarValue = std::clamp(value, 0, BAR_MAX);
    if (m_Bar) {
        m_Bar->SetMaxValue(BAR_MAX);
        m_Bar->SetValue(m_BarValue);
    }
}

void Gauge::ShowNumber(double value) {
    if (!m_Text) return;
    if (!std::isfinite(value)) value = 0.0;
    m_ShownValue = value;
    // The string fits the small-string buffer for every abbreviated amount, so this allocates
    // nothing; the renderer's text cache keeps the drawn run per distinct string.
    m_Text->text = IntegerUtil::ConvertToAbbreviation(value);
}

void Gauge::SetMaxValue(double v) {
    m_MaxValue = v;
    if (m_Bar) m_Bar->SetMaxValue(BAR_MAX);
    ShowNumber(v);
}

void Gauge::SetProgressValue(double v) {
    m_ProgressValue = v;
    SetBar(BarFor(v));
    ShowNumber(v);
}

void Gauge::Reset() {
    m_ProgressValue = m_MaxValue;
    SetBar(BAR_MAX);
}

void Gauge::AddValue(double v) {
    const int step = m_MaxValue > 0.0 ? int(std::trunc(v / m_MaxValue * double(BAR_MAX))) : 0;
    SetBar(std::clamp(m_BarValue + step, 0, BAR_MAX));
    m_ProgressValue = m_MaxValue * double(float(m_BarValue) / float(BAR_MAX));
    ShowNumber(m_ProgressValue);
}

void Gauge::UseValue(double v) {
    m_ProgressValue -= v;
    SetBar(BarFor(m_ProgressValue));
    ShowNumber(m_ProgressValue);
}

void Gauge::Refill(float duration, std::function<void(double)> progressCallback,
                   std::function<void()> finishCallback) {
    if (m_Refill) StopCoroutine(m_Refill);
    m_Refill = {};
    m_Refilling = true;
    const Coroutine started =
        StartCoroutine(RefillRoutine(duration, std::move(progressCallback), std::move(finishCallback)));
    // A bar already full finishes inside StartCoroutine; keep no handle to it then.
    if (m_Refilling) m_Refill = started;
}

void Gauge::StopRefill() {
    if (m_Refill) StopCoroutine(m_Refill);
    m_Refill = {};
    m_Refilling = false;
}

Routine Gauge::RefillRoutine(float duration, std::function<void(double)> progressCallback,
                             std::function<void()> finishCallback) {
    while (m_BarValue < BAR_MAX) {
        co_await WaitForFrame();
        int step = duration > 0.f ? int(Time::deltaTime() / duration * float(BAR_MAX)) : BAR_MAX;
        // At frame times below duration / 1000 the truncated step is 0; one thousandth a frame
        // keeps such a refill moving (ordinary frame rates never take this path).
        if (step < 1) step = 1;
        SetBar(m_BarValue + step);
        m_ProgressValue = m_MaxValue * double(float(m_BarValue) / float(BAR_MAX));
        ShowNumber(m_ProgressValue);
        if (progressCallback) progressCallback(m_ProgressValue);
    }
    m_Refill = {};
    m_Refilling = false;
    Reset();
    if (finishCallback) finishCallback();
}

} // namespace edgefall
