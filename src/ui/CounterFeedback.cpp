/*
 * Restarts a short grow-and-shrink of a counter on each call.
 */
#include "ui/CounterFeedback.h"

#include "engine/GameObject.h"

namespace edgefall {

void CounterFeedback::PlayFeedbacks() {
    ++m_PlayCount;
    Transform& t = m_Target ? *m_Target : transform();
    m_Seq.Kill();
    // Starting from 1 keeps rapid calls from punching off a half-grown scale.
    t.SetLocalScale(1.f);
    m_Seq = Sequence(this);
    m_Seq.Append(ScaleTo(t, m_Punch, m_Duration * 0.5f).SetEase(Ease::OutQuad))
        .Append(ScaleTo(t, 1.f, m_Duration * 0.5f).SetEase(Ease::InQuad));
}

} // namespace edgefall
