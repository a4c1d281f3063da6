/*
 * Runs the base Show, then grows the view from 0 to 1.
 */
#include "ui/PopupView.h"

#include "engine/GameObject.h"

namespace edgefall {

void PopupView::Show(bool value) {
    View::Show(value);
    Transform& t = viewObject().transform();
    // A sequence still running would keep changing the scale set below.
    m_PopSeq.Kill();
    if (value) {
        t.SetLocalScale(0.f);
        m_PopSeq = Sequence(&viewObject());
        m_PopSeq.Append(ScaleTo(t, 1.f, m_PopupInterval).SetEase(Ease::OutBack))
            .AppendInterval(m_PopupInterval);
    } else {
        t.SetLocalScale(1.f);
    }
}

} // namespace edgefall
