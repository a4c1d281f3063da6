#pragma once
// Price and number text shared by the forge and armory rows and the tab dots, so a row and its
// dot can never disagree about what an action costs.
#include "core/BigInteger.h"

#include <string>
#include <string_view>

namespace edgefall::ForgePrices {

// Every forge row but the axe grade stops here.
inline constexpr int MAX_FORGE_LEVEL = 100;

// Price of raising the row `id` to `level` (the current level + 1); 0 for an id without a
// level formula ("UPGRADE_SPAWN_AXE" is priced by the sword table, see SpawnAxeGradePrice).
BigInteger PriceOf(std::string_view id, int level);
// Price of raising the axes from grade g: the sword row g's upgradePrice.
BigInteger SpawnAxeGradePrice(int grade);
// The sword row's upgradePrice at that grade; 0 when there is no such row.
BigInteger UpgradePriceOfGrade(int grade);

// Armory: (upgradePrice / 100) x level x priceGain below the top level, upgradePrice x priceGain
// for the promotion at it.
BigInteger WeaponLevelUpPrice(int weaponGrade, int level, int priceGain);
BigInteger WeaponPromotionPrice(int weaponGrade, int priceGain);

// A number with `decimals` places and "," between groups of three ("N1" = 1 place).
std::string FormatNumber(double value, int decimals);
// The same appended to out (rows rebuilt on every gold change reuse their text buffers).
void AppendNumber(std::string& out, double value, int decimals);

// out = format with every "{0}" and "{1}" replaced by the two values (a format read from a
// localization file must not be able to throw, hence by hand).
void FillFormat(std::string& out, std::string_view format, std::string_view arg0, std::string_view arg1 = {});
// The localized text of key, or an empty text when it is missing (no copy is made).
std::string_view LocalizedOrEmpty(std::string_view key);

} // namespace edgefall::ForgePrices
