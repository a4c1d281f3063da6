/*
 * Watches the distance to m_Destination and fades the icon once per activation.
 */
#include "ui/PointIcon.h"

#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"

namespace edgefall {

void PointIcon::Awake() {
    if (!m_CanvasGroup) m_CanvasGroup = GetComponent<CanvasGroup>();
}

void PointIcon::OnEnable() {
    m_IsPlayed = false;
}

void PointIcon::Update() {
    if (m_IsPlayed) return;
    const Vec3 d = transform().position() - m_Destination;
    // Both sides are squared, so 10 means closer than about 3.16 units.
    if (d.x * d.x + d.y * d.y + d.z * d.z >= ARRIVAL_SQR_DISTANCE) return;
    m_IsPlayed = true;
    if (m_CanvasGroup) FadeTo(*m_CanvasGroup, 0.f, VANISH_DURATION);
}

} // namespace edgefall
