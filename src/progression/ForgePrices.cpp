/*
 * Prices upgrades by row id, level or sword grade, and builds number and format text for callers.
 * The weapon prices and the axe grade price all go through UpgradePriceOfGrade, so a missing sword
 * row makes them zero together. The text helpers write into a buffer the caller owns: AppendNumber
 * adds to what is there, while FillFormat clears it first.
 */
#include "progression/ForgePrices.h"

#include "app/LocalizationManager.h"
#include "battle/SwordPropCalculator.h"
#include "core/IntegerUtil.h"
#include "data/DatabaseManager.h"
#include "data/Entities.h"

#include <spdlog/fmt/fmt.h>

#include <cmath>

namespace edgefall::ForgePrices {

BigInteger PriceOf(std::string_view id, int level) {
    using C = SwordPropCalculator;
    if (id == "CRITICAL_UPGRADE") return C::CriticalPrice(level);
    if (id == "UPGRADE_DAMAGE_AXE") return C::UpgradeAxeDamage(level);
    if (id == "UPGRADE_ADDITIONAL_GOLD") return C::UpgradeAdditionalGold(level);
    if (id == "FAST_ATTACK_TIME") return C::FastAttackPrice(level);
    if (id == "MONSTER_INC") return C::MonsterIncPrice(level);
    if (id == "FAST_FIX") return C::FastFixPrice(level);
    if (id == "SPAWN_AXE") return C::SpawnAxePrice(level);
    return 0;
}

BigInteger UpgradePriceOfGrade(int grade) {
    // Read from the row itself: the dots ask on every gold change, and a whole sword record
    // would copy its texts each time.
    const E_Sword row(DatabaseManager::Instance().swordEntity(), grade);
    if (!row) return 0;
    return IntegerUtil::Parse(std::string_view(row.f_upgradePrice()));
}

BigInteger SpawnAxeGradePrice(int grade) {
    return UpgradePriceOfGrade(grade);
}

BigInteger WeaponLevelUpPrice(int weaponGrade, int level, int priceGain) {
    // The division comes first and drops any remainder below 100: an upgrade price of 250 at level
    // 3 with gain 2 gives 2 x 3 x 2 = 12, not 15.
    return UpgradePriceOfGrade(weaponGrade) / BigInteger(100) * BigInteger(level) * BigInteger(priceGain);
}

BigInteger WeaponPromotionPrice(int weaponGrade, int priceGain) {
    return UpgradePriceOfGrade(weaponGrade) * BigInteger(priceGain);
}

void AppendNumber(std::string& out, double value, int decimals) {
    // NaN and the infinities print as zero, since their letters would otherwise go through the
    // comma grouping below.
    if (!std::isfinite(value)) value = 0.0;
    char digits[64];
    const auto end =
        fmt::format_to_n(digits, sizeof digits, "{:.{}f}", std::fabs(value), decimals < 0 ? 0 : decimals);
    // format_to_n reports the full length even when it had to cut, so the view is clamped to the
    // 64 bytes really written.
    const std::string_view text(digits, end.size < sizeof digits ? end.size : sizeof digits);
    const size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    // "-0.0" reads as a minus sign over nothing.
    bool negative = value < 0.0;
    // A small negative can round to nothing: -0.04 with one place is "0.0" here and loses its
    // sign.
    if (negative && text.find_first_not_of("0.") == std::string_view::npos) negative = false;
    if (negative) out.push_back('-');
    for (size_t i = 0; i < whole.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: "1234567" gets one at i =
        // 1 (six left) and one at i = 4 (three left).
        if (i > 0 && (whole.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(whole[i]);
    }
    if (point != std::string_view::npos) out.append(text.substr(point));
}

std::string FormatNumber(double value, int decimals) {
    std::string out;
    AppendNumber(out, value, decimals);
    return out;
}

// The format and both values must not view into out, which is emptied before they are read.
// Inserted text is not scanned again, so a "{1}" inside arg0 stays as it is.
void FillFormat(std::string& out, std::string_view format, std::string_view arg0, std::string_view arg1) {
    out.clear();
    for (size_t i = 0; i < format.size();) {
        if (format[i] == '{' && i + 2 < format.size() && format[i + 2] == '}' &&
            (format[i + 1] == '0' || format[i + 1] == '1')) {
            out.append(format[i + 1] == '0' ? arg0 : arg1);
            i += 3;
            continue;
        }
        out.push_back(format[i]);
        ++i;
    }
}

std::string_view LocalizedOrEmpty(std::string_view key) {
    const std::string* text = LocalizationManager::Instance().LocalizedText(key);
    return text ? std::string_view(*text) : std::string_view();
}

} // namespace edgefall::ForgePrices
