/*
 * Fills the panel from a sword's record and keeps the two computed rates as numbers. A change of
 * notation can then rewrite the figures without the record, which is not stored.
 */
#include "progression/BookWeaponView.h"

#include "core/IntegerUtil.h"
#include "data/SwordInfo.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "progression/UnlockViewController.h"
#include "ui/Localize.h"
#include "ui/NotationRedraw.h"

namespace edgefall {

void BookWeaponView::ShowInfo(const SwordInfo& info) {
    if (m_NameText) m_NameText->text = UnlockViewController::SwordTitle(info);
    if (m_DescriptionText) m_DescriptionText->text = Localize(info.descKey);
    if (m_ThumbnailImage) m_ThumbnailImage->sprite = info.icon;
    // Both rates use the same attack delay and must be set before ShowFigures, which reads only
    // the stored values.
    m_DamagePerSecond = UnlockViewController::PerSecond(info.damage, info.attackDelay);
    m_GoldPerSecond = UnlockViewController::PerSecond(info.goldPerAttack, info.attackDelay);
    ShowFigures();
}

void BookWeaponView::ShowFigures() {
    if (m_SwordDamageRange) m_SwordDamageRange->text = IntegerUtil::ConvertToAbbreviation(m_DamagePerSecond);
    if (m_SwordGoldRange) m_SwordGoldRange->text = IntegerUtil::ConvertToAbbreviation(m_GoldPerSecond);
}

void BookWeaponView::Awake() {
    View::Awake();
    RedrawOnNotationChange(this, [this] { ShowFigures(); });
}

void BookWeaponView::OnDestroy() {
    // The redraw callback captures a bare this, so it must not outlive the panel.
    EventManager::Instance().UnlistenAll(this);
}

} // namespace edgefall
