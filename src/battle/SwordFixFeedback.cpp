/*
 * Scales the target up and back over half a sine wave, then restores the exact scale it started
 * from.
 */
#include "battle/SwordFixFeedback.h"

#include "engine/GameObject.h"
#include "engine/Time.h"

#include <cmath>

namespace edgefall {

Transform& SwordFixFeedback::target() const {
    return m_Target ? *m_Target : transform();
}

void SwordFixFeedback::PlayFeedbacks() {
    // A replay during a punch keeps the old base; taking the enlarged scale would make the gauge
    // grow with quick touches.
    if (!m_Playing) m_BaseScale = target().localScale();
    m_Elapsed = 0.f;
    m_Playing = true;
    ++m_PlayCount;
}

void SwordFixFeedback::StopFeedbacks() {
    if (!m_Playing) return;
    m_Playing = false;
    target().SetLocalScale(m_BaseScale);
}

void SwordFixFeedback::Update() {
    if (!m_Playing) return;
    m_Elapsed += Time::deltaTime();
    if (m_Elapsed >= DURATION) {
        StopFeedbacks();
        return;
    }
    // Halfway, at 0.09, the sine is 1 and k peaks at 1.25.
    const float k = 1.f + STRENGTH * std::sin(Mathf::PI * m_Elapsed / DURATION);
    target().SetLocalScale(Vec3{m_BaseScale.x * k, m_BaseScale.y * k, m_BaseScale.z});
}

} // namespace edgefall
