#include "core/IntegerUtil.h"
#include "engine/Log.h"

#include <gtest/gtest.h>
#include <limits>
#include <set>

using namespace edgefall;

TEST(IntegerUtil, AbbreviatesBigIntegersByCuttingDigits) {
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
    const std::pair<int, const char*> cases[] = {
        {26, "z"},  {27, "{"},  {30, "~"},   {31, "aa"},   {32, "ab"},
        {56, "az"}, {57, "ba"}, {706, "zz"}, {707, "aaa"},
    };
    for (const auto& [k, unit] : cases) {
        EXPECT_EQ(IntegerUtil::ConvertToAbbreviation(big(k)), std::string("1.000") + unit) << k;
        EXPECT_EQ(IntegerUtil::ConvertToAbbreviation(big(k, 999999) / BigInteger(1000)),
                  std::string("999.999") + unit)
            << k;
    }
    std::set<std::string> seen;
    for (int k = 1; k <= 800; ++k) {
        const std::string unit = unitOf(IntegerUtil::ConvertToAbbreviation(big(k)));
        EXPECT_TRUE(seen.insert(unit).second) << k << " repeats " << unit;
        for (char c : unit)
            EXPECT_TRUE(c > ' ' && c < 127) << k << ": code " << int(uint8_t(c));
    }
    // The double form shares the units up to the top of its range.
    EXPECT_EQ(IntegerUtil::ConvertToAbbreviation(1e93), "1.000~");
    EXPECT_EQ(IntegerUtil::ConvertToAbbreviation(1e96), "1.000aa");
    EXPECT_EQ(IntegerUtil::ConvertToAbbreviation(std::numeric_limits<double>::max()), "179.769cs");
}

TEST(IntegerUtil, AbbreviatesDoublesWithCeilingAndRounding) {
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

TEST(IntegerUtil, ParseLogsUnreadableTextAndTakesAbsentAsZero) {
    Log::Capture cap;
    EXPECT_EQ(IntegerUtil::Parse("123"), 123);
    EXPECT_EQ(IntegerUtil::Parse("-7"), -7);
    EXPECT_EQ(cap.lines().size(), 0u);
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
