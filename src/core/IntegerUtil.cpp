#include "core/IntegerUtil.h"

#include "engine/Log.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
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

// The Korean units by power of 10^4: "" for the ones, 만 10^4 ... 극 10^48.
constexpr std::string_view KOREAN_UNITS[] = {"",   "만", "억", "조", "경", "해", "자",
                                             "양", "구", "간", "정", "재", "극"};
constexpr size_t KOREAN_TOP = std::size(KOREAN_UNITS) - 1;

// How many leading digits a notation shows of a magnitude with d digits.
size_t ShownDigits(NumberNotation notation, size_t d) {
    if (notation == NumberNotation::Korean) {
        const size_t unit = (d - 1) / 4;
        if (unit <= KOREAN_TOP) return d - 4 * (unit - 1); // the top unit's count and the next four
    }
    return 4;
}

// Writes digits (a magnitude past the notation's first unit, no sign) in a notation other than the
// letters, into out. round: the digits past the shown ones are rounded half away from zero, else
// cut. A rounding that carries out of the shown digits lays the number out again one digit longer.
size_t SpellDigits(std::string_view digits, NumberNotation notation, bool round, char* out) {
    char work[16] = {}; // at most 8 digits are shown
    size_t d = digits.size();
    size_t shown = ShownDigits(notation, d);
    digits.copy(work, shown);
    if (round && shown < d && digits[shown] >= '5') {
        size_t i = shown;
        while (i > 0 && work[i - 1] == '9')
            work[--i] = '0';
        if (i > 0) {
            ++work[i - 1];
        } else { // 99..9 became 100..0
            ++d;
            shown = ShownDigits(notation, d);
            work[0] = '1';
            std::fill(work + 1, work + shown, '0');
        }
    }
    char* p = out;
    auto put = [&p](std::string_view text) { p = std::copy(text.begin(), text.end(), p); };
    auto putNumber = [&p](uint64_t n) { p = std::to_chars(p, p + 24, n).ptr; };
    const size_t unit = (d - 1) / 4;
    if (notation == NumberNotation::Korean && unit <= KOREAN_TOP) {
        const size_t top = d - 4 * unit;
        put(std::string_view(work, top));
        put(KOREAN_UNITS[unit]);
        uint64_t next = 0;
        for (size_t i = top; i < top + 4; ++i)
            next = next * 10 + uint64_t(work[i] - '0');
        if (next > 0) {
            *p++ = ' ';
            putNumber(next);
            put(KOREAN_UNITS[unit - 1]);
        }
        return size_t(p - out);
    }
    // Scientific (also the Korean past 극) and engineering: 4 significant digits.
    const size_t whole = notation == NumberNotation::Engineering ? (d - 1) % 3 + 1 : 1;
    put(std::string_view(work, whole));
    *p++ = '.';
    put(std::string_view(work + whole, 4 - whole));
    *p++ = 'e';
    putNumber(uint64_t(d - whole));
    return size_t(p - out);
}

// The first unit: below it every notation shows the grouped number.
size_t FirstUnitDigits(NumberNotation notation) {
    return notation == NumberNotation::Korean ? 5 : 7; // 10^4, 10^6
}

// The limbs form's largest values (some 190 digits) fit on the stack; larger ones go to heap.
constexpr size_t DIGITS_ON_STACK = 256;
std::string_view DecimalDigits(const BigInteger& value, char (&stack)[DIGITS_ON_STACK], std::string& heap) {
    if (size_t n = value.ToChars(stack, sizeof stack)) return std::string_view(stack, n);
    heap = value.ToString();
    return heap;
}

} // namespace

std::string ConvertToAbbreviation(const BigInteger& value) {
    return ConvertToAbbreviation(value, Notation::Current());
}

std::string ConvertToAbbreviation(const BigInteger& value, NumberNotation notation) {
    char stack[DIGITS_ON_STACK];
    std::string heap;
    const std::string_view text = DecimalDigits(value, stack, heap);
    if (value.Sign() < 0 || text.size() < FirstUnitDigits(notation)) return GroupedInteger(text);
    if (notation == NumberNotation::Letters) return AbbreviateDigits(text);
    char out[48];
    return std::string(out, SpellDigits(text, notation, false, out));
}

std::string ConvertToAbbreviation(double value) {
    return ConvertToAbbreviation(value, Notation::Current());
}

std::string ConvertToAbbreviation(double value, NumberNotation notation) {
    if (!std::isfinite(value)) {
        if (NonFinite::FirstOfKind(NonFinite::Site::Abbreviation, value))
            Log::Error(fmt::format(
                "IntegerUtil::ConvertToAbbreviation - {} is not a finite number; showing 0 (not logged again "
                "for {})",
                value, value));
        return "0";
    }
    double v = std::ceil(value);
    if (v < (notation == NumberNotation::Korean ? 10000.0 : 1000000.0)) {
        if (v == 0.0) return "0"; // -0 too
        // Whole numbers of this size are exact in an int64; the text is the same as "{:.0f}".
        if (v > -9.0e15) {
            char digits[24];
            const auto res = std::to_chars(digits, digits + sizeof digits, int64_t(v));
            return GroupedInteger(std::string_view(digits, size_t(res.ptr - digits)));
        }
        return GroupedInteger(fmt::format("{:.0f}", v));
    }
    if (notation != NumberNotation::Letters) {
        // The exact digits of the whole number the double holds (at most 309), rounded as shown.
        char digits[320];
        const auto res = std::to_chars(digits, digits + sizeof digits, v, std::chars_format::fixed, 0);
        char out[48];
        return std::string(
            out, SpellDigits(std::string_view(digits, size_t(res.ptr - digits)), notation, true, out));
    }
    int k = 0;
    while (v >= 1000000.0) {
        v /= 1000.0;
        ++k;
    }
    const double shown = v / 1000.0;
    // Three decimals rounded half away from zero, from the exact value of the double (the
    // standard formatting rounds ties to even). shown lies in [1, 1000]: it is M / 2^s with M
    // below 2^53 and s from 43 to 52, so 1000 M fits 64 bits and its low s bits are the exact
    // remainder of shown x 1000. No decimal expansion, no big-number arithmetic.
    int exponent = 0;
    const double mantissa = std::frexp(shown, &exponent); // [0.5, 1) x 2^exponent
    const uint64_t m = uint64_t(std::ldexp(mantissa, 53));
    const int s = 53 - exponent;
    const uint64_t scaled = m * 1000u;
    uint64_t thousandths = scaled >> s;
    if ((scaled >> (s - 1)) & 1u) ++thousandths; // the remainder is at least one half
    char whole[8];
    const auto res = std::to_chars(whole, whole + sizeof whole, thousandths / 1000u);
    const unsigned frac = unsigned(thousandths % 1000u);
    std::string out;
    AppendGrouped(out, std::string_view(whole, size_t(res.ptr - whole)));
    out.push_back('.');
    out.push_back(char('0' + frac / 100));
    out.push_back(char('0' + frac / 10 % 10));
    out.push_back(char('0' + frac % 10));
    AppendUnit(out, k);
    return out;
}

std::string ConvertExact(const BigInteger& value) {
    return ConvertExact(value, Notation::Current());
}

std::string ConvertExact(const BigInteger& value, NumberNotation notation) {
    std::string out;
    ConvertExact(value, notation, out);
    return out;
}

void ConvertExact(const BigInteger& value, NumberNotation notation, std::string& out) {
    char stack[DIGITS_ON_STACK];
    std::string heap;
    std::string_view digits = DecimalDigits(value, stack, heap);
    out.clear();
    const size_t d = digits.size();
    if (notation != NumberNotation::Korean || value.Sign() < 0 || d < 5 || (d - 1) / 4 > KOREAN_TOP) {
        if (!digits.empty() && digits[0] == '-') {
            out.push_back('-');
            digits.remove_prefix(1);
        }
        AppendGrouped(out, digits);
        return;
    }
    for (size_t unit = (d - 1) / 4 + 1; unit-- > 0;) {
        // The group of this unit: digits [d - 4 (unit + 1), d - 4 unit), the first one shorter.
        const size_t end = d - 4 * unit;
        const size_t begin = end >= 4 ? end - 4 : 0;
        unsigned group = 0;
        for (size_t i = begin; i < end; ++i)
            group = group * 10 + unsigned(digits[i] - '0');
        if (group == 0) continue;
        if (!out.empty()) out.push_back(' ');
        char text[8];
        out.append(text, size_t(std::to_chars(text, text + sizeof text, group).ptr - text));
        out.append(KOREAN_UNITS[unit]);
    }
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

void Convert(const BigInteger& value, std::string_view format, std::string& out) {
    if (format.empty()) {
        char digits[256];
        if (const size_t n = value.ToChars(digits, sizeof digits)) {
            out.assign(digits, n);
            return;
        }
    }
    out = Convert(value, format);
}

std::string Convert(const BigInteger& value, std::string_view format) {
    if (format.empty()) return value.ToString();
    if (format == "N0") return GroupedInteger(value.ToString());
    Log::Error(fmt::format("IntegerUtil::Convert - unsupported format '{}'; using plain digits", format));
    return value.ToString();
}

} // namespace edgefall::IntegerUtil
