#pragma once
// The formulas that turn forge and armory levels into sword stats and prices. The forge and
// armory screens show current and next values through the same functions the swords use.
// Float arithmetic is single precision throughout, as the stats are floats; big(x) truncates
// the float toward zero.
#include "core/BigInteger.h"

namespace edgefall {

class SwordPropCalculator final {
  public:
    SwordPropCalculator() = delete;

    static float CriticalProb(int level);
    static float AxeDamage(int level);
    static float AdditionalGold(int level);
    static BigInteger TouchAttackDamage(const BigInteger& axeDamage, int touchLevel);
    static BigInteger BonusAttackDamage(const BigInteger& damage, int bonusLevel);
    static float BonusAttackDelay(float attackDelay, int bonusLevel);

    // Prices from the sword definitions' upgradePrice.
    static BigInteger UpgradeSwordPrice(int level);
    static BigInteger WeaponUpgradePrice(int currWeaponGrade);
    static BigInteger WeaponLevelUpPrice(int weaponGrade, int level);

    // Prices take the level to be reached.
    static BigInteger UpgradeAxeDamage(int level);
    static BigInteger UpgradeAdditionalGold(int level);
    static BigInteger CriticalPrice(int level);
    static float FastAttackDuration(int level);
    static BigInteger FastAttackPrice(int level);
    static float MonsterIncDuration(int level);
    static BigInteger MonsterIncPrice(int level);
    static float FastFixDuration(int level);
    static BigInteger FastFixPrice(int level);
    static float SpawnAxeDuration(int level);
    static BigInteger SpawnAxePrice(int level);
};

} // namespace edgefall
