/*
 * Drives one floating text through a play of two seconds. SetNumber or SetText fills the text
 * element, then Play restores full opacity and starts a rise and a fade, and at the end hands the
 * object to ObjectPool. LateUpdate meanwhile keeps turning the parent to the camera's angle.
 */
#include "ui/ItemText.h"

#include "core/IntegerUtil.h"
#include "engine/Camera.h"
#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "ui/MainCameraCache.h"
#include "ui/ObjectPool.h"

namespace edgefall {

void ItemText::Awake() {
    if (!m_CanvasGroup) m_CanvasGroup = GetComponent<CanvasGroup>();
    if (!m_CanvasGroup) m_CanvasGroup = gameObject().AddComponent<CanvasGroup>();
}

void ItemText::LateUpdate() {
    Transform* holder = transform().parent();
    Camera* cam = MainCameraThisFrame();
    if (holder && cam) holder->SetRotationZ(cam->transform().rotationZ());
}

void ItemText::OnDestroy() {
    // The sequence's callbacks capture this, so it must not outlive the component.
    m_PlaySequence.Kill();
}

void ItemText::SetNumber(int32_t num) {
    if (m_Text) m_Text->text = IntegerUtil::Convert(BigInteger(num), "N0");
}

void ItemText::SetText(std::string_view str) {
    if (m_Text) m_Text->text.assign(str);
}

void ItemText::Play(float /*startY*/) {
    m_PlaySequence.Kill();
    KillTweensOf(transform()); // a rise left over from an interrupted play
    // A finished play leaves the alpha at 0, so a reused text would otherwise stay invisible.
    if (m_CanvasGroup) m_CanvasGroup->alpha = 1.f;
    // Up on the canvas is towards smaller y.
    const float endY = transform().localPosition().y - RISE;
    Sequence seq(&gameObject());
    // The rise is a separate tween running from 0 to 1 s, beside the sequence: the fade spans 0.5
    // to 1.5 s and the despawn comes at 2 s.
    seq.AppendCallback([this, endY] { LocalMoveYTo(transform(), endY, 1.f); }).AppendInterval(0.5f);
    if (m_CanvasGroup)
        seq.Append(FadeTo(*m_CanvasGroup, 0.f, 1.f));
    else
        seq.AppendInterval(1.f);
    seq.AppendInterval(0.5f).AppendCallback([this] { ObjectPool::Despawn(&gameObject()); });
    m_PlaySequence = seq;
}

} // namespace edgefall
