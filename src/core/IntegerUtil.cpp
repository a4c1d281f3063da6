#include "core/IntegerUtil.h"

#include "engine/Log.h"

#include <algorithm>
#include <cmath>
#include <spdlog/fmt/fmt.h>

namespace edgefall::IntegerUtil {
namespace {

// Appends digits (no sign) grouped by thousands.
void AppendGrouped(std::string& out, std::string_view digits) {
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
}

std::string GroupedInteger(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 3 + 1);
    if (!text.empty() && text[0] == '-') {
        out.push_back('-');
        text.remove_prefix(1);
    }
    AppendGrouped(out, text);
    return out;
}

// The unit: code 96 + k up to "~" (k = 30, 10^93), the characters of the number text. Past it
// the codes are control characters, so the units go on in letters: "aa" (10^96) ... "zz", then
// "aaa" ..., each a further factor 1000.
void AppendUnit(std::string& out, int k) {
    constexpr int LAST_SINGLE = '~' - 96;
    if (k <= LAST_SINGLE) {
        out.push_back(char(96 + k));
        return;
    }
    int64_t j = k - LAST_SINGLE - 1;
    int letters = 2;
    for (int64_t span = 26 * 26; j >= span; span *= 26, ++letters)
        j -= span;
    const size_t at = out.size();
    out.append(size_t(letters), 'a');
    for (int i = letters - 1; i >= 0; --i, j /= 26)
        out[at + size_t(i)] = char('a' + j % 26);
}

std::string AbbreviateDigits(std::string_view digits) {
    // value >= 10^6 here. Dividing by 1000 until below 10^6 keeps the leading 4 to 6 digits.
    const size_t d = digits.size();
    const int k = int((d - 4) / 3);
    const size_t lead = d - size_t(3 * k); // 4..6
    std::string out;
    out.reserve(12);
    out.append(digits.substr(0, lead - 3));
    out.push_back('.');
    out.append(digits.substr(lead - 3, 3));
    AppendUnit(out, k);
    return out;
}

} // namespace

std::string ConvertToAbbreviation(const BigInteger& value) {
    char stack[128];
    std::string heap;
    std::string_view text;
    if (size_t n = value.ToChars(stack, sizeof stack)) {
        text = std::string_view(stack, n);
    } else {
        heap = value.ToString();
        text = heap;
    }
    if (value < BigInteger(1000000)) return GroupedInteger(text);
    return AbbreviateDigits(text);
}

std::string ConvertToAbbreviation(double value) {
    if (!std::isfinite(value)) {
        if (NonFinite::FirstOfKind(NonFinite::Site::Abbreviation, value))
            Log::Error(fmt::format(
                "IntegerUtil::ConvertToAbbreviation - {} is not a finite number; showing 0 (not logged again "
                "for {})",
                value, value));
        return "0";
    }
    double v = std::ceil(value);
    if (v < 1000000.0) return GroupedInteger(fmt::format("{:.0f}", v == 0.0 ? 0.0 : v));
    int k = 0;
    while (v >= 1000000.0) {
        v /= 1000.0;
        ++k;
    }
    const double shown = v / 1000.0;
    // Three decimals rounded half away from zero, from the exact decimal expansion of the double
    // (the standard formatting rounds ties to even).
    // The shown value lies in [1, 1000): its exact expansion fits a stack buffer, so a gauge
    // redraw on every hit allocates nothing beyond the returned short text.
    char exact[96];
    const auto res = fmt::format_to_n(exact, sizeof exact - 1, "{:.60f}", shown);
    const size_t len = std::min(res.size, sizeof exact - 1);
    const std::string_view text(exact, len);
    const size_t dot = text.find('.');
    // Whole digits and three decimals, with one spare leading digit for a carry.
    char digits[16] = {'0'};
    size_t n = 1;
    for (size_t i = 0; i < dot && n < sizeof digits - 3; ++i)
        digits[n++] = text[i];
    for (size_t i = 1; i <= 3; ++i)
        digits[n++] = text[dot + i];
    if (text[dot + 4] >= '5') {
        size_t i = n;
        while (i-- > 0 && digits[i] == '9')
            digits[i] = '0';
        ++digits[i];
    }
    const size_t lead = digits[0] == '0' ? 1 : 0;
    const std::string_view whole(digits + lead, n - 3 - lead);
    const std::string_view frac(digits + n - 3, 3);
    std::string out;
    AppendGrouped(out, whole);
    out.push_back('.');
    out += frac;
    AppendUnit(out, k);
    return out;
}

BigInteger Parse(std::string_view value) {
    if (auto v = BigInteger::TryParse(value)) return std::move(*v);
    Log::Error(fmt::format("Unable to convert the string '{}' to a BigInteger value.", value));
    return {};
}

BigInteger Parse(const std::string& value) {
    return Parse(std::string_view(value));
}

BigInteger Parse(const std::optional<std::string>& value) {
    if (!value) return {};
    return Parse(std::string_view(*value));
}

BigInteger Parse(const char* value) {
    if (!value) return {};
    return Parse(std::string_view(value));
}

std::string Convert(const BigInteger& value, std::string_view format) {
    if (format.empty()) return value.ToString();
    if (format == "N0") return GroupedInteger(value.ToString());
    Log::Error(fmt::format("IntegerUtil::Convert - unsupported format '{}'; using plain digits", format));
    return value.ToString();
}

} // namespace edgefall::IntegerUtil
