/*
 * The tests cover the text shown for amounts: grouped digits below a million, then three decimals
 * and a unit for each further power of 1000. Big integers are cut to three decimals, while doubles
 * are first raised to a whole number and then rounded, so the two forms can differ for the same
 * amount. The double form is compared with a slow reference built here from exact decimal
 * expansions, over edge values and seeded random ones. The rest covers parsing, storage text and
 * conversion into a caller's buffer, where a string with enough room must be reused without
 * allocating.
 */
#include "core/IntegerUtil.h"
#include "engine/Log.h"
#include "engine/Random.h"
#define EDGEFALL_ALLOCATION_COUNTER_READ_ONLY
#include "support/CountingNew.h"
#undef EDGEFALL_ALLOCATION_COUNTER_READ_ONLY

#include <bit>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <set>
#include <spdlog/fmt/fmt.h>
#include <vector>

using namespace edgefall;

namespace {

// The gauge text as first written: rounding read off the exact 60-decimal expansion of the
// double. The shipped routine must give the same bytes for every finite value.
std::string ExpansionAbbreviation(double value) {
    double v = std::ceil(value);
    // The sign is set aside first, so that "-500000" becomes "-500,000" and not "-,500,000". A
    // comma goes in wherever the number of digits still to come is a multiple of three: in
    // "1234567" before the 2 and the 5.
    auto grouped = [](std::string_view text) {
        std::string out;
        if (!text.empty() && text[0] == '-') {
            out.push_back('-');
            text.remove_prefix(1);
        }
        for (size_t i = 0; i < text.size(); ++i) {
            if (i > 0 && (text.size() - i) % 3 == 0) out.push_back(',');
            out.push_back(text[i]);
        }
        return out;
    };
    // Negative values always end here, so they are grouped but never given a unit. Raising -0.5
    // gives negative zero, which is replaced so that the text is "0" and not "-0".
    if (v < 1000000.0) return grouped(fmt::format("{:.0f}", v == 0.0 ? 0.0 : v));
    int k = 0;
    // Leaves v from 1000 up to just below a million, so v / 1000 below has one to three digits
    // before the point. k is the number of the unit, 1 being "a".
    while (v >= 1000000.0) {
        v /= 1000.0;
        ++k;
    }
    // A double from 1 up to 1000 has at most 52 binary places and so at most 52 decimals. Sixty
    // decimals therefore show it exactly, and the fourth one alone decides the rounding.
    const std::string text = fmt::format("{:.60f}", v / 1000.0);
    const size_t dot = text.find('.');
    // The extra leading zero takes a carry that runs through all the digits. 999999600 gives
    // 999.9996, so the digits are "0999999"; rounding up turns them into "1000000", shown as
    // "1,000.000a".
    std::string digits = "0" + text.substr(0, dot) + text.substr(dot + 1, 3);
    if (text[dot + 4] >= '5') {
        size_t i = digits.size();
        // The carry stops at the leading zero at the latest, so the index never runs off the
        // front.
        while (i-- > 0 && digits[i] == '9')
            digits[i] = '0';
        ++digits[i];
    }
    if (digits[0] == '0') digits.erase(0, 1);
    std::string out = grouped(digits.substr(0, digits.size() - 3)) + "." + digits.substr(digits.size() - 3);
    // The unit, as IntegerUtil names it (checked on its own above).
    const std::string unitOf1000k =
        IntegerUtil::ConvertToAbbreviation(BigInteger::Pow(1000, unsigned(k + 1)));
    // Skips the point and three decimals: in "1.000a" the point is at 1, so the unit starts at 5.
    return out + unitOf1000k.substr(unitOf1000k.find('.') + 4);
}

} // namespace

TEST(IntegerUtil, AbbreviatesBigIntegersByCuttingDigits) {
    // Digits past the third decimal are dropped, never rounded: 999999999 stays "999.999a" instead
    // of reaching the next thousand. Negative amounts are not abbreviated.
    const std::pair<const char*, const char*> cases[] = {
        {"0", "0"},
        {"999999", "999,999"},
        {"-5000000", "-5,000,000"},
        {"1000000", "1.000a"},
        {"1234567", "1.234a"},
        {"999999999", "999.999a"},
        {"1000000000", "1.000b"},
        {"12345678901", "12.345b"},
        {"123456789012", "123.456b"},
        {"1000000000000000000000000000000000000000000000000000000000000000000000000000000000",
         "1.000z"}, // 10^81
        {"1000000000000000000000000000000000000000000000000000000000000000000000000000000000000", "1.000{"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(IntegerUtil::ConvertToAbbreviation(*BigInteger::TryParse(in)), out) << in;
}

// Up to "~" the units are the character codes 96 + k; past it, letters: "aa", "ab", ... "zz",
// "aaa". Every unit is printable and names one power of 1000.
TEST(IntegerUtil, UnitsPastTheTildeStayPrintableAndDistinct) {
    auto unitOf = [](const std::string& text) { return text.substr(text.find('.') + 4); };
    auto big = [](int k, int mantissa = 1) {
        return BigInteger(mantissa) * BigInteger::Pow(1000, unsigned(k + 1));
    };
    // The cases sit at the changes of pattern. Two-letter units start at 31 and there are 26 * 26
    // = 676 of them, so "zz" is 706 and "aaa" is 707.
    const std::pair<int, const char*> cases[] = {
        {26, "z"},  {27, "{"},  {30, "~"},   {31, "aa"},   {32, "ab"},
        {56, "az"}, {57, "ba"}, {706, "zz"}, {707, "aaa"},
    };
    for (const auto& [k, unit] : cases) {
        EXPECT_EQ(IntegerUtil::ConvertToAbbreviation(big(k)), std::string("1.000") + unit) << k;
        // The mantissa 999.999 is the last one shown before the next unit takes over, so both ends
        // of each unit are checked.
        EXPECT_EQ(IntegerUtil::ConvertToAbbreviation(big(k, 999999) / BigInteger(1000)),
                  std::string("999.999") + unit)
            << k;
    }
    std::set<std::string> seen;
    for (int k = 1; k <= 800; ++k) {
        const std::string unit = unitOf(IntegerUtil::ConvertToAbbreviation(big(k)));
        // The insertion reports false when the unit is already in the set, which means two powers
        // share a name.
        EXPECT_TRUE(seen.insert(unit).second) << k << " repeats " << unit;
        for (char c : unit)
            EXPECT_TRUE(c > ' ' && c < 127) << k << ": code " << int(uint8_t(c));
    }
    // The double form shares the units up to the top of its range.
    EXPECT_EQ(IntegerUtil::ConvertToAbbreviation(1e93), "1.000~");
    EXPECT_EQ(IntegerUtil::ConvertToAbbreviation(1e96), "1.000aa");
    // The largest double is about 179.769 * 1000^102, which is unit 101. Counting from "aa" at 31
    // that is 70 further, 2 * 26 + 18, hence "cs".
    EXPECT_EQ(IntegerUtil::ConvertToAbbreviation(std::numeric_limits<double>::max()), "179.769cs");
}

TEST(IntegerUtil, AbbreviatesDoublesWithCeilingAndRounding) {
    // Raising to a whole number comes before the choice of form: 999999.5 becomes a million and
    // gets a unit, while 999999 stays grouped. 1234567 rounds to 1.235 here, where the big integer
    // form cuts to 1.234.
    const std::pair<double, const char*> cases[] = {
        {1234567.0, "1.235a"},
        {0.2, "1"},
        {999999.5, "1.000a"},
        {999999600.0, "1,000.000a"},
        {999999.0, "999,999"},
        {-0.5, "0"},
        {-2500000.0, "-2,500,000"},
        {1062500.0, "1.063a"}, // 1.0625 exactly: half away from zero, not to even
        {1e9, "1.000b"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(IntegerUtil::ConvertToAbbreviation(in), out) << in;
}

// Every magnitude the double range holds: powers of ten and two with their neighbours, the exact
// halves of the third decimal (j / 16 of a unit, j odd) and the doubles either side of them at
// every unit, and random bit patterns and mantissas.
TEST(IntegerUtil, DoubleAbbreviationIsByteForByteTheExactExpansionsRounding) {
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.5,
                                  -0.5,
                                  1.0,
                                  999999.0,
                                  999999.5,
                                  1e6,
                                  -1e6,
                                  -1e15,
                                  -1e300,
                                  1e300,
                                  5e-324,
                                  1062500.0,
                                  std::nextafter(1e6, 0.0),
                                  std::numeric_limits<double>::max()};
    auto withNeighbours = [&](double v) {
        values.push_back(v);
        values.push_back(std::nextafter(v, 0.0));
        values.push_back(std::nextafter(v, std::numeric_limits<double>::infinity()));
    };
    for (int e = -5; e <= 308; ++e)
        withNeighbours(std::pow(10.0, e));
    for (int e = -10; e <= 1023; ++e)
        withNeighbours(std::ldexp(1.0, e));
    for (int k = 0; k <= 100; ++k) {
        const double unit = std::pow(1000.0, k);
        // The step is even, so j stays odd and j / 16 always has a 5 as its fourth and last
        // decimal. With j = 17 and k = 0 the value is 1062500, or 1.0625 million, a tie that must
        // show "1.063a". At the highest k some products overflow to infinity and are skipped
        // below.
        for (int j = 17; j < 16000; j += 2 * 97) {
            withNeighbours(double(j) * 62500.0 * unit); // j / 16 shown, a tie at the fourth decimal
            withNeighbours(double(j) * 62500.0 * unit + 0.5 * unit);
        }
    }
    Random::Seed(20240607);
    for (int i = 0; i < 40000; ++i) {
        // The cleared top bit is the sign, so the values start out positive; every seventh one is
        // negated below. Patterns that stand for infinity or NaN are left out.
        const double bits = std::bit_cast<double>(Random::NextU64() & ~(uint64_t(1) << 63));
        if (std::isfinite(bits)) values.push_back(i % 7 == 0 ? -bits : bits);
        // The shift keeps 52 random bits, which fill the fraction of a double and give a value
        // from 1 up to just below 2.
        const double mantissa = 1.0 + double(Random::NextU64() >> 12) / double(uint64_t(1) << 52);
        values.push_back(std::ldexp(mantissa, Random::Range(0, 1023)));
    }
    int mismatches = 0;
    for (double v : values) {
        if (!std::isfinite(v)) continue; // past the top unit: logged and shown as 0 (tested in core)
        const std::string expected = ExpansionAbbreviation(v);
        const std::string got = IntegerUtil::ConvertToAbbreviation(v);
        // Every mismatch is counted but only the first 20 are printed, so a broad failure stays
        // readable. The 17 digits identify the double exactly.
        if (got != expected && ++mismatches <= 20)
            ADD_FAILURE() << fmt::format("{:.17g}", v) << ": " << got << " != " << expected;
    }
    EXPECT_EQ(mismatches, 0) << "of " << values.size();
}

TEST(IntegerUtil, ParseLogsUnreadableTextAndTakesAbsentAsZero) {
    Log::Capture cap;
    EXPECT_EQ(IntegerUtil::Parse("123"), 123);
    EXPECT_EQ(IntegerUtil::Parse("-7"), -7);
    EXPECT_EQ(cap.lines().size(), 0u);
    // An absent value, whether an empty optional or a null pointer, is zero without a log line;
    // only text that is present but unreadable is an error.
    EXPECT_EQ(IntegerUtil::Parse(std::optional<std::string>()), 0);
    EXPECT_EQ(IntegerUtil::Parse(static_cast<const char*>(nullptr)), 0);
    EXPECT_EQ(cap.lines().size(), 0u);
    EXPECT_EQ(IntegerUtil::Parse("12a"), 0);
    ASSERT_EQ(cap.lines().size(), 1u);
    EXPECT_EQ(cap.lines()[0].level, Log::Level::Error);
    EXPECT_EQ(cap.lines()[0].text, "Unable to convert the string '12a' to a BigInteger value.");
}

TEST(IntegerUtil, ConvertsToStorageAndGroupedText) {
    const BigInteger v = *BigInteger::TryParse("-1234567890123456789012");
    EXPECT_EQ(IntegerUtil::Convert(v, ""), "-1234567890123456789012");
    EXPECT_EQ(IntegerUtil::Convert(v, "N0"), "-1,234,567,890,123,456,789,012");
    EXPECT_EQ(IntegerUtil::Convert(999, "N0"), "999");
    EXPECT_EQ(IntegerUtil::Convert(1000, "N0"), "1,000");
    // Storage text reads back to the same value.
    EXPECT_EQ(IntegerUtil::Parse(IntegerUtil::Convert(v, "")), v);
}

TEST(IntegerUtil, ConvertIntoABufferGivesTheSameTextAndReusesItsRoom) {
    const BigInteger huge = *BigInteger::TryParse(std::string(150, '9'));
    const BigInteger heap = BigInteger::Pow(10, 400) - 1; // past the stack buffer: the plain path
    // Starts out longer than "0", so leftovers of the old text would show in the first comparison.
    std::string out = "stale text longer than the first value";
    for (const BigInteger& v : {BigInteger(0), BigInteger(-7), BigInteger(INT64_MIN), huge, -huge, heap})
        for (std::string_view format : {"", "N0"}) {
            IntegerUtil::Convert(v, format, out);
            EXPECT_EQ(out, IntegerUtil::Convert(v, format)) << format;
        }
    IntegerUtil::Convert(huge, "", out);
    // Worked out before counting starts, so its own arithmetic cannot count. It has 151 digits,
    // one more than the text now in the string, but the grouped 400-digit value above already
    // needed 533 characters of room.
    const BigInteger next = huge + 12345;
    const uint64_t before = edgefall::testing::AllocationCount();
    g_Counting = true;
    IntegerUtil::Convert(next, "", out);
    g_Counting = false;
    EXPECT_EQ(edgefall::testing::AllocationCount() - before, 0u);
    EXPECT_EQ(out, next.ToString());
}
