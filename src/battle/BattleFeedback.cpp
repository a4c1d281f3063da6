#include "battle/BattleFeedback.h"

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Transform.h"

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

void BattleFeedback::OnDestroy() {
    StopFeedbacks();
}

void BattleFeedback::StopFeedbacks() {
    m_PunchSeq.Kill();
    m_Flash.Kill();
    if (m_PunchTarget) m_PunchTarget->SetLocalScale(m_RestScale);
    if (m_FlashImage) m_FlashImage->color.a = 0;
}

void BattleFeedback::PlayFeedbacks() {
    ++m_PlayCount;
    CaptureRest();
    if (m_PunchTarget) {
        // A new punch starts from rest, so rapid hits never ratchet the scale up.
        m_PunchSeq.Kill();
        Transform& t = *m_PunchTarget;
        t.SetLocalScale(m_RestScale);
        m_PunchSeq =
            Sequence(&t.gameObject())
                .Append(ScaleTo(t, m_RestScale * m_Punch, m_PunchDuration * 0.4f).SetEase(Ease::OutQuad))
                .Append(ScaleTo(t, m_RestScale, m_PunchDuration * 0.6f).SetEase(Ease::InQuad));
    }
    if (m_FlashImage) {
        m_Flash.Kill();
        Image& img = *m_FlashImage;
        img.color.a = std::uint8_t(m_FlashAlpha * 255.f);
        m_Flash =
            Sequence(&img.gameObject()).Append(FadeTo(img, 0.f, m_FlashDuration).SetEase(Ease::OutQuad));
    }
}

} // namespace edgefall
