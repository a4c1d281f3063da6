#pragma once
// Combat stats of one sword: the sword definition's damage, gold and delays, the forge's critical
// chance and bonus ratios, the armory slot's bonuses, the speed factors of the permanent skills
// and the durability count.
#include "core/BigInteger.h"

namespace edgefall {

class SwordProp final {
  public:
    // Highest armory weapon level.
    static constexpr int MAX_LEVEL = 100;

    int level = 1;
    BigInteger rawDamage = 1;
    float attackDelay = 2.f;
    float touchAttackDelay = 1.f;
    float attackDelaySpeedUpRate = 1.f;
    int fixSpeedRate = 1;
    float criticalProb = 0.05f;
    float additionalDamageRatio = 0.f;
    float additionalGoldRatio = 0.f;
    BigInteger rawGoldPerAttack = 1;

    BigInteger damage() const { return rawDamage + m_BonusDamage; }
    const BigInteger& goldPerAttack() const { return rawGoldPerAttack; }

    const BigInteger& bonusDamage() const { return m_BonusDamage; }
    void bonusDamage(BigInteger v) { m_BonusDamage = std::move(v); }
    float bonusAttackDelay() const { return m_BonusAttackDelay; }
    void bonusAttackDelay(float v) { m_BonusAttackDelay = v; }

    int currDurability() const { return m_CurrDurability; }
    void currDurability(int v) { m_CurrDurability = v; }
    int maxDurability() const { return m_MaxDurability; }
    void maxDurability(int v) { m_MaxDurability = v; }

    BigInteger m_BonusDamage = 0;
    float m_BonusAttackDelay = 0.f;
    int m_CurrDurability = 50;
    int m_MaxDurability = 50;
};

} // namespace edgefall
