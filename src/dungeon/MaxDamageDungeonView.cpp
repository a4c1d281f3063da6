/*
 * Shows the running total and the record to beat. Initialize starts a run, SetAccumText then takes
 * each new total and restarts the pulse, and ShowNumbers rewrites both from the stored values when
 * the notation changes. Each text is optional.
 */
#include "dungeon/MaxDamageDungeonView.h"

#include "core/IntegerUtil.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "ui/NotationRedraw.h"

namespace edgefall {

void MaxDamageDungeonView::Awake() {
    RedrawOnNotationChange(this, [this] { ShowNumbers(); });
}

void MaxDamageDungeonView::OnDestroy() {
    EventManager::Instance().UnlistenAll(this);
}

void MaxDamageDungeonView::ShowNumbers() {
    if (m_PrevRecordText) m_PrevRecordText->text = IntegerUtil::ConvertExact(m_PrevRecord);
    if (m_AccumText) {
        IntegerUtil::ConvertExact(m_Accum, Notation::Current(), m_Buffer);
        m_AccumText->text = m_Buffer;
    }
}

void MaxDamageDungeonView::Initialize(const BigInteger& prevRecord) {
    m_PrevRecord = prevRecord;
    m_Accum = BigInteger(0);
    if (m_PrevRecordText) m_PrevRecordText->text = IntegerUtil::ConvertExact(prevRecord);
    if (m_AccumText) {
        // A pulse ends at 0.7 and a cut one anywhere on its way, so the tween goes first and the
        // scale is then put back to 1; a live tween would overwrite it.
        if (m_AccumSeq.IsActive()) m_AccumSeq.Kill();
        m_AccumSeq = {};
        m_AccumText->gameObject().SetActive(true);
        m_AccumText->transform().SetLocalScale(1.f);
        m_AccumText->text.assign(1, '0');
    }
}

void MaxDamageDungeonView::Show(bool value) {
    if (m_Root) m_Root->SetActive(value);
    for (Text* t : {m_AccumText, m_PrevRecordText, m_PrevRecordTitleText})
        if (t) t->gameObject().SetActive(value);
}

bool MaxDamageDungeonView::isShown() const {
    // The root decides when there is one; otherwise the total's text stands for the whole view,
    // and with neither the answer is false.
    if (m_Root) return m_Root->activeInHierarchy();
    return m_AccumText && m_AccumText->gameObject().activeInHierarchy();
}

// Takes the whole total, not the last hit's share: it replaces m_Accum.
void MaxDamageDungeonView::SetAccumText(const BigInteger& value) {
    if (!m_AccumText) return;
    if (m_AccumSeq.IsActive() && m_AccumSeq.IsPlaying()) {
        m_AccumSeq.Kill();
        m_AccumSeq = {};
    }
    m_Accum = value;
    IntegerUtil::ConvertExact(value, Notation::Current(), m_Buffer);
    m_AccumText->text = m_Buffer;
    Transform& t = m_AccumText->transform();
    m_AccumSeq = Sequence(this);
    m_AccumSeq.Append(ScaleTo(t, PULSE_UP, PULSE_TIME).SetEase(Ease::InCirc))
        .Append(ScaleTo(t, PULSE_DOWN, PULSE_TIME).SetEase(Ease::OutCirc));
}

} // namespace edgefall
