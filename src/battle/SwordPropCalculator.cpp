/*
 * Works out stats, durations and prices from levels by fixed formulas; weapon prices start from
 * the definition's upgradePrice instead. The powf prices are computed in float, so large ones are
 * approximate. They need level 1 or more, as a negative base with a fractional exponent gives NaN.
 */
#include "battle/SwordPropCalculator.h"

#include "data/DatabaseManager.h"

#include <cmath>

namespace edgefall {
namespace {

// Drops the fraction: FastAttackPrice(2) is 1.8 and costs 1, the same as level 1.
BigInteger Big(float x) {
    return BigInteger::FromDouble(double(std::trunc(x)));
}

BigInteger UpgradePriceAt(int index) {
    auto data = DatabaseManager::Instance().FindSwordDataAt(index);
    return data.info.upgradePrice;
}

} // namespace

float SwordPropCalculator::CriticalProb(int level) {
    // Level 1 gives 0.01 and level 46 gives 0.10.
    return (float(level - 1) * 0.2f + 1.f) / 100.f;
}

float SwordPropCalculator::AxeDamage(int level) {
    return float(level - 1) * 0.01f;
}

float SwordPropCalculator::AdditionalGold(int level) {
    return float(level - 1) * 0.01f;
}

BigInteger SwordPropCalculator::TouchAttackDamage(const BigInteger& axeDamage, int touchLevel) {
    const float factor = float(touchLevel) * 0.04f + 0.3f;
    return BigInteger::FromDouble(axeDamage.ToDouble() * double(factor));
}

BigInteger SwordPropCalculator::BonusAttackDamage(const BigInteger& damage, int bonusLevel) {
    // Divides before multiplying, so 250 damage at level 3 gives 2 * 3 = 6, not 7. Damage below
    // 100 comes to zero and is raised to 1.
    BigInteger bonus = damage / BigInteger(100) * BigInteger(bonusLevel);
    if (bonus.IsZero()) return 1;
    return bonus;
}

float SwordPropCalculator::BonusAttackDelay(float attackDelay, int bonusLevel) {
    // Half a percent of the delay per level: a delay of 2 at level 10 gives 0.1.
    return attackDelay * 0.5f / 100.f * float(bonusLevel);
}

BigInteger SwordPropCalculator::UpgradeSwordPrice(int level) {
    // Levels count from 1 and definitions from 0; WeaponUpgradePrice passes its grade unchanged.
    return UpgradePriceAt(level - 1);
}

BigInteger SwordPropCalculator::WeaponUpgradePrice(int currWeaponGrade) {
    return UpgradePriceAt(currWeaponGrade);
}

BigInteger SwordPropCalculator::WeaponLevelUpPrice(int weaponGrade, int level) {
    // A price of 1250 at level 3 costs 12 * 3 = 36.
    return UpgradePriceAt(weaponGrade) / BigInteger(100) * BigInteger(level);
}

BigInteger SwordPropCalculator::UpgradeAxeDamage(int level) {
    // The exponent grows with the level too. Level 1 costs 15 and level 2 costs 20, since a base
    // of 1 ignores the exponent.
    return Big(powf(float(level - 1), float(level) * 0.039f + 4.5f) * 5.f + 15.f);
}

BigInteger SwordPropCalculator::UpgradeAdditionalGold(int level) {
    return Big(powf(float(level - 1), float(level) * 0.04f + 4.1f) * 5.f + 35.f);
}

BigInteger SwordPropCalculator::CriticalPrice(int level) {
    return Big(powf(float(level - 1), float(level) * 0.04f + 3.2f) * 5.f + 5.f);
}

float SwordPropCalculator::FastAttackDuration(int level) {
    return 2.f * float(level) + 5.f;
}

BigInteger SwordPropCalculator::FastAttackPrice(int level) {
    return Big(powf(float(level - 1), 1.05f) * 0.8f + 1.f);
}

float SwordPropCalculator::MonsterIncDuration(int level) {
    return 2.f * float(level) + 10.f;
}

BigInteger SwordPropCalculator::MonsterIncPrice(int level) {
    return Big(powf(float(level - 1), 1.05f) + 1.f);
}

float SwordPropCalculator::FastFixDuration(int level) {
    return 2.f * float(level) + 15.f;
}

BigInteger SwordPropCalculator::FastFixPrice(int level) {
    return Big(powf(float(level - 1), 1.02f) * 0.5f + 1.f);
}

float SwordPropCalculator::SpawnAxeDuration(int level) {
    return 2.f * float(level) + 5.f;
}

BigInteger SwordPropCalculator::SpawnAxePrice(int level) {
    return Big(powf(float(level - 1), 1.05f) * 1.5f + 1.f);
}

} // namespace edgefall
