/*
 * Copies an armory slot and its weapon into plain row fields, so the row shows the state of the
 * last UpdateData until it is called again.
 */
#include "ui/ListViewIconButtonsArmoryItemDescription.h"

#include "core/IntegerUtil.h"
#include "data/ArmoryData.h"

namespace edgefall {

ListViewIconButtonsArmoryItemDescription::ListViewIconButtonsArmoryItemDescription(ArmoryData& slot) {
    UpdateData(slot);
}

void ListViewIconButtonsArmoryItemDescription::UpdateData(ArmoryData& slot) {
    const E_Sword& weapon = slot.weapon();
    index(slot.index());
    m_IsUnlocked = slot.isUnlocked();
    m_UnlockPrice = slot.unlockPrice();
    m_UnlockLevel = slot.unlockLevel();
    // Set before the early return, so a closed slot's row has it too.
    if (weapon) upgradableUserLevel = weapon.f_upgradableUserLevel();
    // An open slot without a weapon also stops here, already marked as unlocked.
    if (!m_IsUnlocked || !weapon) return;
    weaponGrade = weapon.index();
    title(weapon.f_nameKey());
    description(weapon.f_descKey());
    icon(weapon.f_icon());
    m_Level = slot.level();
    damage = IntegerUtil::Parse(weapon.f_damage());
    attackDelay = weapon.f_attackDelay();
    bonusDamageFactor = slot.bonusDamageFactor();
    bonusAttackDelayFactor = slot.bonusAttackSpeedFactor();
    priceGain = slot.priceGain();
}

} // namespace edgefall
