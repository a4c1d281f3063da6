/*
 * Fills and opens the notice for a newly met sword. ShowSwordUnlock writes the texts and picture
 * and keeps both per-second values as numbers, and ShowFigures turns those into text. The listener
 * set in Awake calls ShowFigures again, so a new notation needs no SwordInfo.
 */
#include "progression/UnlockViewController.h"

#include "core/IntegerUtil.h"
#include "data/SwordInfo.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "progression/UnlockView.h"
#include "ui/Localize.h"
#include "ui/NotationRedraw.h"

#include <fmt/format.h>

namespace edgefall {

std::string UnlockViewController::SwordTitle(const SwordInfo& info) {
    return fmt::format("Lv.{0}  {1}", info.index + 1, Localize(info.nameKey));
}

BigInteger UnlockViewController::PerSecond(const BigInteger& valuePerAttack, float attackDelay) {
    const int hundredths = int(attackDelay * 100.f);
    if (hundredths <= 0) {
        // A delay below 0.01 s would divide by zero; show the per-attack value instead.
        Log::Error(
            fmt::format("UnlockViewController::PerSecond - attack delay {} is below 0.01", attackDelay));
        return valuePerAttack;
    }
    // Multiplying first keeps precision in whole numbers: 10 per attack at a delay of 0.75 gives
    // 1000 / 75 = 13, whereas 10 / 75 would already be 0.
    return valuePerAttack * BigInteger(100) / BigInteger(hundredths);
}

void UnlockViewController::Show(bool value) {
    if (m_View) m_View->Show(value);
}

void UnlockViewController::ShowSwordUnlock(const SwordInfo& info) {
    // Counted even without a view, so shownCount tells how many notices were asked for.
    ++m_ShownCount;
    if (!m_View) return;
    m_View->Show(true);
    if (m_View->m_SwordArea) m_View->m_SwordArea->SetActive(true);
    if (m_View->m_EnemyArea) m_View->m_EnemyArea->SetActive(false);
    if (m_View->m_TitleText) m_View->m_TitleText->text = Localize("UNLOCK_TITLE_SWORD");
    if (m_View->m_NameText) m_View->m_NameText->text = SwordTitle(info);
    if (m_View->m_DescriptionText) m_View->m_DescriptionText->text = Localize(info.descKey);
    if (m_View->m_ThumbnailImage) m_View->m_ThumbnailImage->sprite = info.icon;
    m_DamagePerSecond = PerSecond(info.damage, info.attackDelay);
    m_GoldPerSecond = PerSecond(info.goldPerAttack, info.attackDelay);
    ShowFigures();
}

void UnlockViewController::ShowFigures() {
    if (!m_View) return;
    if (m_View->m_SwordDamageRange)
        m_View->m_SwordDamageRange->text = IntegerUtil::ConvertToAbbreviation(m_DamagePerSecond);
    if (m_View->m_SwordGoldRange)
        m_View->m_SwordGoldRange->text = IntegerUtil::ConvertToAbbreviation(m_GoldPerSecond);
}

void UnlockViewController::Awake() {
    RedrawOnNotationChange(this, [this] {
        // Before the first notice there are no figures to write.
        if (m_ShownCount > 0) ShowFigures();
    });
}

void UnlockViewController::OnDestroy() {
    // The listener from Awake captures this, so it must not outlive the component.
    EventManager::Instance().UnlistenAll(this);
}

} // namespace edgefall
