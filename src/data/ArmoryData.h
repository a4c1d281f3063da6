#pragma once
// One weapon slot of the armory over its Armory row.
#include "core/BigInteger.h"
#include "data/Entities.h"

namespace edgefall {

class ArmoryData final {
  public:
    ArmoryData() = default;
    // A row of another table logs an error and leaves the record empty.
    explicit ArmoryData(EntityBase entity);

    // (Re)binds the record to an Armory row and copies every column, writing nothing.
    void UpdateData(EntityBase entity);

    int index() const { return m_Index; }
    void index(int v) { m_Index = v; }
    bool isUnlocked() const { return m_IsUnlocked; }
    void isUnlocked(bool v);
    const BigInteger& unlockPrice() const { return m_UnlockPrice; }
    int unlockLevel() const { return m_UnlockLevel; }
    const E_Sword& weapon() const { return m_Weapon; }
    void weapon(const E_Sword& v);
    int level() const { return m_Level; }
    void level(int v);
    int bonusDamageFactor() const { return m_BonusDamageFactor; }
    void bonusDamageFactor(int v);
    int bonusAttackSpeedFactor() const { return m_BonusAttackSpeedFactor; }
    void bonusAttackSpeedFactor(int v);
    int priceGain() const { return m_PriceGain; }
    void priceGain(int v);

    E_Armory e_ArmoryWeapon;

  private:
    int m_Index = 0;
    bool m_IsUnlocked = false;
    BigInteger m_UnlockPrice;
    int m_UnlockLevel = 0;
    E_Sword m_Weapon;
    int m_Level = 0;
    int m_BonusDamageFactor = 0;
    int m_BonusAttackSpeedFactor = 0;
    int m_PriceGain = 0;
};

} // namespace edgefall
