/*
 * Keeps a charge between 0 and 1, shows it on a bar and switches fever mode through events. Touch
 * events raise the charge outside fever, and Update drains it in both states. Once full, the same
 * value serves as the fever's timer: it runs down to 0, and then the end is broadcast.
 */
#include "battle/FeverGauge.h"

#include "core/EventIds.h"
#include "core/EventManager.h"
#include "engine/Ease.h"
#include "engine/FillBar.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Time.h"
#include "engine/Transform.h"

#include <cmath>

namespace edgefall {

void FeverGauge::Awake() {
    EventManager::Instance().Listen(
        EventId::FEEL_FEVER_GAUGE, this,
        [this](std::string_view id, const void*, const EventParam& p) { OnEvent(id, p); });
    if (m_Icon) m_Icon->sprite = m_InactiveSprite;
    SetValue(m_Value);
}

void FeverGauge::Start() {
    // A builder working outside a scene build sets the widgets after Awake; show them now.
    if (m_Icon && !m_IsFeverMode) m_Icon->sprite = m_InactiveSprite;
    SetValue(m_Value);
}

void FeverGauge::OnDestroy() {
    EventManager::Instance().UnlistenAll(this);
    m_FeverIconSeq.Kill();
}

void FeverGauge::OnEvent(std::string_view id, const EventParam&) {
    if (id.empty()) return;
    if (id == EventId::FEEL_FEVER_GAUGE) Charge();
}

void FeverGauge::SetValue(float v) {
    m_Value = v < 0.f ? 0.f : (v > 1.f ? 1.f : v);
    if (m_ProgressBar) {
        m_ProgressBar->SetMaxValue(BAR_RESOLUTION);
        // Rounds to the nearest thousandth, so 0.4567 shows as 457.
        m_ProgressBar->SetValue(int(std::lround(m_Value * float(BAR_RESOLUTION))));
    }
}

void FeverGauge::Charge() {
    // Touches during fever add nothing, so they cannot prolong it.
    if (m_IsFeverMode) return;
    // The unclamped sum decides: 0.99 + 0.015 reaches full.
    const float v = m_Value + CHARGE_PER_TOUCH;
    SetValue(v);
    if (v >= 1.f) {
        EventManager::Instance().Broadcast(EventId::START_FEVER_MODE);
        if (m_Icon) m_Icon->sprite = m_ActiveSprite;
        StartPulse();
        m_IsFeverMode = true;
    }
}

void FeverGauge::Update() {
    const float dt = Time::deltaTime();
    if (m_IsFeverMode) {
        // Tested before draining: the frame that reaches 0 only shows the empty bar, and the next
        // one ends fever. A full gauge lasts about 15 s (1 / 0.0667).
        if (m_Value > 0.f) {
            SetValue(m_Value - dt * FEVER_DRAIN_PER_SECOND);
        } else {
            if (m_Icon) m_Icon->sprite = m_InactiveSprite;
            StopPulse();
            // Cleared before the broadcast, so a listener that asks isFeverMode() already gets
            // false.
            m_IsFeverMode = false;
            EventManager::Instance().Broadcast(EventId::END_FEVER_MODE);
        }
    } else if (m_Value > 0.f) {
        SetValue(m_Value - dt * DRAIN_PER_SECOND);
    }
}

void FeverGauge::StartPulse() {
    // An older pulse would otherwise go on scaling the same icon.
    StopPulse();
    if (!m_Icon) return;
    Transform& icon = m_Icon->transform();
    m_FeverIconSeq = Sequence(&m_Icon->gameObject())
                         .Append(ScaleTo(icon, PULSE_SCALE_A, PULSE_HALF))
                         .Append(ScaleTo(icon, PULSE_SCALE_B, PULSE_HALF))
                         .SetEase(Ease::InOutCubic)
                         .SetLoops(-1);
}

void FeverGauge::StopPulse() {
    m_FeverIconSeq.Kill();
    m_FeverIconSeq = {};
}

} // namespace edgefall
