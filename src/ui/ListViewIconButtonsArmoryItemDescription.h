#pragma once
// The row data of one armory slot, copied from its slot record.
#include "ui/ListViewIconButtonsItemDescription.h"

#include <cstdint>

namespace edgefall {

class ArmoryData;

class ListViewIconButtonsArmoryItemDescription final : public ListViewIconButtonsItemDescription {
  public:
    ListViewIconButtonsArmoryItemDescription() = default;
    explicit ListViewIconButtonsArmoryItemDescription(ArmoryData& slot);

    // Copies the slot; a closed slot keeps the weapon values it held.
    void UpdateData(ArmoryData& slot);

    bool m_IsUnlocked = false;
    BigInteger m_UnlockPrice;
    int32_t m_UnlockLevel = 0;
    int32_t m_Level = 0;
    BigInteger damage;
    float attackDelay = 0.f;
    int32_t bonusDamageFactor = 0;
    int32_t bonusAttackDelayFactor = 0;
    int32_t weaponGrade = 0;
    int32_t upgradableUserLevel = 0;
    int32_t priceGain = 0;

    bool isUnlocked() const { return m_IsUnlocked; }
    const BigInteger& unlockPrice() const { return m_UnlockPrice; }
    int32_t unlockLevel() const { return m_UnlockLevel; }
    int32_t level() const { return m_Level; }
};

} // namespace edgefall
