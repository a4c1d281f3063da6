/*
 * Flashes a smear in and fades it out: Play rewinds the clock and shows the object, Update
 * advances the clock and hides the object once LIFETIME is reached, and Apply sets alpha and
 * stretch for the current moment.
 */
#include "battle/SwordTrail.h"

#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"

#include <algorithm>

namespace edgefall {

void SwordTrail::Play(float playbackSpeed) {
    if (!m_Renderer) m_Renderer = GetComponent<SpriteRenderer>();
    m_PlaybackSpeed = playbackSpeed > 0.f ? playbackSpeed : 1.f;
    m_Elapsed = 0.f;
    m_Playing = true;
    gameObject().SetActive(true);
    Apply();
}

void SwordTrail::Update() {
    if (!m_Playing) return;
    m_Elapsed += Time::deltaTime() * m_PlaybackSpeed;
    if (m_Elapsed >= LIFETIME) {
        m_Playing = false;
        gameObject().SetActive(false);
        return;
    }
    Apply();
}

void SwordTrail::Apply() {
    if (!m_Renderer) return;
    // A quick flash in over the first fifth, then a fade; the smear stretches as it fades.
    const float t = std::clamp(m_Elapsed / LIFETIME, 0.f, 1.f);
    const float alpha = t < 0.2f ? t / 0.2f : 1.f - (t - 0.2f) / 0.8f;
    // At t = 0.1 alpha is 0.5; times the default peak 0.85 and 255 that is 108.375, stored as 108.
    m_Renderer->color.a = std::uint8_t(std::clamp(alpha * m_PeakAlpha, 0.f, 1.f) * 255.f + 0.5f);
    transform().SetLocalScale(Vec3{1.f + 0.3f * t, 1.f, 1.f});
}

} // namespace edgefall
