/*
 * Pins the formulas behind a sword's numbers: chances, bonuses, touch damage, forge prices and
 * skill durations. The functions are static and take their input as arguments, so no world or
 * fixture is needed.
 */
#include "battle/SwordPropCalculator.h"

#include <gtest/gtest.h>

namespace edgefall {
namespace {

using C = SwordPropCalculator;

TEST(SwordPropCalculator, CriticalChanceGrowsByATenthOfAPercentPerTwoLevels) {
    // The three values fit 0.01 + 0.002 x (level - 1): at level 100 that is 0.01 + 0.198 = 0.208.
    EXPECT_FLOAT_EQ(C::CriticalProb(1), 0.01f);
    EXPECT_FLOAT_EQ(C::CriticalProb(2), 0.012f);
    EXPECT_FLOAT_EQ(C::CriticalProb(100), 0.208f);
    EXPECT_FLOAT_EQ(C::AxeDamage(1), 0.f);
    EXPECT_FLOAT_EQ(C::AdditionalGold(11), 0.1f);
}

TEST(SwordPropCalculator, BonusDamageIsAHundredthPerPointAndNeverBelowOne) {
    struct Case {
        int damage, level, expected;
    };
    // The damage is divided by 100 and cut to a whole number before the level multiplies it: 1050
    // gives 10, then 10 x 3 = 30, not 31. A result of zero is raised to 1, even at level 0.
    for (const Case& c :
         {Case{99, 5, 1}, Case{1000, 5, 50}, Case{1000, 0, 1}, Case{1050, 3, 30}, Case{0, 7, 1}})
        EXPECT_EQ(C::BonusAttackDamage(c.damage, c.level), BigInteger(c.expected))
            << c.damage << " x " << c.level;
}

TEST(SwordPropCalculator, TouchDamageScalesTheStrongestSword) {
    // Level 0 already gives 30 %, and level 1 gives 34 %. Unlike the bonus damage, zero stays
    // zero.
    EXPECT_EQ(C::TouchAttackDamage(1000, 1), BigInteger(340));
    EXPECT_EQ(C::TouchAttackDamage(1000, 0), BigInteger(300));
    EXPECT_EQ(C::TouchAttackDamage(0, 50), BigInteger(0));
    // Beyond 64 bits the scaling still goes through double precision.
    const BigInteger huge = BigInteger::Pow(10, 30);
    // 0.3 x 10^30 = 3 x 10^29 has 30 digits. Only the length is compared, since a double cannot
    // keep the low digits exact.
    EXPECT_EQ(C::TouchAttackDamage(huge, 0).DecimalDigits(), 30u);
}

TEST(SwordPropCalculator, BonusDelayIsHalfAPercentPerPoint) {
    // 2 s x 10 x 0.005 = 0.1 s, the amount to take off the delay.
    EXPECT_FLOAT_EQ(C::BonusAttackDelay(2.f, 10), 0.1f);
    EXPECT_FLOAT_EQ(C::BonusAttackDelay(1.f, 0), 0.f);
}

TEST(SwordPropCalculator, PricesAtTheFirstLevelsMatchTheForgeTable) {
    struct Case {
        BigInteger (*fn)(int);
        int level;
        int expected;
    };
    // Neighbouring levels may cost the same, as 1, 1, 2 for the fast attack, so a price need not
    // rise at each step.
    const Case cases[] = {
        {C::UpgradeAxeDamage, 1, 15},
        {C::UpgradeAxeDamage, 2, 20},
        {C::UpgradeAxeDamage, 3, 137},
        {C::UpgradeAxeDamage, 5, 3369},
        {C::UpgradeAdditionalGold, 1, 35},
        {C::UpgradeAdditionalGold, 2, 40},
        {C::UpgradeAdditionalGold, 3, 128},
        {C::UpgradeAdditionalGold, 5, 1975},
        {C::CriticalPrice, 1, 5},
        {C::CriticalPrice, 2, 10},
        {C::CriticalPrice, 3, 54},
        {C::CriticalPrice, 5, 562},
        {C::FastAttackPrice, 1, 1},
        {C::FastAttackPrice, 2, 1},
        {C::FastAttackPrice, 3, 2},
        {C::FastAttackPrice, 5, 4},
        {C::MonsterIncPrice, 1, 1},
        {C::MonsterIncPrice, 2, 2},
        {C::MonsterIncPrice, 3, 3},
        {C::MonsterIncPrice, 5, 5},
        {C::FastFixPrice, 1, 1},
        {C::FastFixPrice, 2, 1},
        {C::FastFixPrice, 3, 2},
        {C::FastFixPrice, 5, 3},
        {C::SpawnAxePrice, 1, 1},
        {C::SpawnAxePrice, 2, 2},
        {C::SpawnAxePrice, 3, 4},
        {C::SpawnAxePrice, 5, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.fn(c.level), BigInteger(c.expected)) << "level " << c.level;
}

TEST(SwordPropCalculator, SkillDurations) {
    EXPECT_FLOAT_EQ(C::FastAttackDuration(1), 7.f);
    EXPECT_FLOAT_EQ(C::MonsterIncDuration(1), 12.f);
    EXPECT_FLOAT_EQ(C::FastFixDuration(2), 19.f);
    EXPECT_FLOAT_EQ(C::SpawnAxeDuration(3), 11.f);
}

} // namespace
} // namespace edgefall
