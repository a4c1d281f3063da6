#include "battle/BattleFeedback.h"

#include "engine/Ease.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Time.h"
#include "engine/Transform.h"

#include <cstdint>

namespace edgefall {

void BattleFeedback::Awake() {
    CaptureRest();
}

void BattleFeedback::Start() {
    CaptureRest();
}

void BattleFeedback::CaptureRest() {
    // Fields may be set after Awake (a builder outside a scene build): take the rest state once
    // the target is known, before the first punch moves it.
    if (m_RestCaptured || !m_PunchTarget) return;
    m_RestScale = m_PunchTarget->localScale().x;
    m_RestCaptured = true;
}

void BattleFeedback::OnDisable() {
    StopFeedbacks();
}

void BattleFeedback::StopFeedbacks() {
    m_PunchElapsed = -1.f;
    m_FlashElapsed = -1.f;
    if (m_PunchTarget && m_RestCaptured) m_PunchTarget->SetLocalScale(m_RestScale);
    if (m_FlashImage) m_FlashImage->color.a = 0;
}

void BattleFeedback::PlayFeedbacks() {
    ++m_PlayCount;
    CaptureRest();
    // A new play starts from rest, so rapid hits never ratchet the scale up.
    if (m_PunchTarget) {
        m_PunchElapsed = 0.f;
        m_PunchTarget->SetLocalScale(m_RestScale);
    }
    if (m_FlashImage) {
        m_FlashElapsed = 0.f;
        m_FlashImage->color.a = std::uint8_t(m_FlashAlpha * 255.f);
    }
}

void BattleFeedback::Update() {
    const float dt = Time::deltaTime();
    if (m_PunchElapsed >= 0.f && m_PunchTarget) {
        m_PunchElapsed += dt;
        const float t = m_PunchDuration > 0.f ? m_PunchElapsed / m_PunchDuration : 1.f;
        if (t >= 1.f) {
            m_PunchTarget->SetLocalScale(m_RestScale);
            m_PunchElapsed = -1.f;
        } else {
            const float k = t < 0.4f ? EaseValue(Ease::OutQuad, t / 0.4f)
                                     : 1.f - EaseValue(Ease::InQuad, (t - 0.4f) / 0.6f);
            m_PunchTarget->SetLocalScale(m_RestScale * Mathf::Lerp(1.f, m_Punch, k));
        }
    }
    if (m_FlashElapsed >= 0.f && m_FlashImage) {
        m_FlashElapsed += dt;
        const float t = m_FlashDuration > 0.f ? m_FlashElapsed / m_FlashDuration : 1.f;
        if (t >= 1.f) {
            m_FlashImage->color.a = 0;
            m_FlashElapsed = -1.f;
        } else {
            const float a = m_FlashAlpha * (1.f - EaseValue(Ease::OutQuad, t));
            m_FlashImage->color.a = std::uint8_t(a * 255.f + 0.5f);
        }
    }
}

} // namespace edgefall
