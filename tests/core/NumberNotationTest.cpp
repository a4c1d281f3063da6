/*
 * Checks the texts that amounts turn into under the letters, scientific, engineering and Korean
 * notations. The case tables run through ExpectBig and ExpectDouble, which pass the notation
 * along, so they don't depend on the one in force; a single test switches that shared setting and
 * puts it back. Big integers are cut and doubles rounded, so the same amount can end in a
 * different digit. The allocation checks turn g_Counting on just around the conversions and
 * compare the count before and after.
 */
#include "core/NumberNotation.h"
#include "core/IntegerUtil.h"
#include "engine/Log.h"
#define EDGEFALL_ALLOCATION_COUNTER_READ_ONLY
#include "support/CountingNew.h"
#undef EDGEFALL_ALLOCATION_COUNTER_READ_ONLY

#include <gtest/gtest.h>
#include <limits>
#include <spdlog/fmt/fmt.h>
#include <string>
#include <utility>

using namespace edgefall;

namespace {

// The parse result is dereferenced unchecked, so the text must be a valid number.
BigInteger Big(const std::string& text) {
    return *BigInteger::TryParse(text);
}
// 10^n, or m x 10^n.
BigInteger Ten(unsigned n, int64_t m = 1) {
    return BigInteger(m) * BigInteger::Pow(10, n);
}

using BigCase = std::pair<BigInteger, const char*>;
using DoubleCase = std::pair<double, const char*>;

void ExpectBig(NumberNotation n, std::initializer_list<BigCase> cases) {
    for (const auto& [in, out] : cases)
        EXPECT_EQ(IntegerUtil::ConvertToAbbreviation(in, n), out) << in.ToString();
}

void ExpectDouble(NumberNotation n, std::initializer_list<DoubleCase> cases) {
    // Seventeen significant digits tell any two doubles apart; with six, 999949999 and 999950000
    // would both print as 9.9995e+08.
    for (const auto& [in, out] : cases)
        EXPECT_EQ(IntegerUtil::ConvertToAbbreviation(in, n), out) << fmt::format("{:.17g}", in);
}

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

} // namespace

TEST(NumberNotation, NamesReadBackAndAnythingElseIsRefused) {
    for (NumberNotation n : Notation::ALL)
        EXPECT_EQ(Notation::FromName(Notation::Name(n)), n);
    // A round trip would pass with any set of distinct names, so one spelling is fixed here.
    EXPECT_EQ(Notation::Name(NumberNotation::Korean), "korean");
    // Case counts and so does the whole word: "korean" is a name, "Korean" is not.
    for (std::string_view bad : {"", "Korean", "letter", "sci"})
        EXPECT_FALSE(Notation::FromName(bad)) << bad;
}

// The texts without a notation follow the one in force, and that is the letters at start.
TEST(NumberNotation, TheLettersAreInForceUntilAnotherIsSet) {
    // The setting is shared by the whole process, so this holds only if no earlier test left
    // another notation in force.
    ASSERT_EQ(Notation::Current(), NumberNotation::Letters);
    // 123456789 is 123.456789 million: the integer is cut to 123.456, the double below rounds to
    // 123.457.
    EXPECT_EQ(IntegerUtil::ConvertToAbbreviation(BigInteger(123456789)), "123.456a");
    EXPECT_EQ(IntegerUtil::ConvertToAbbreviation(123456789.0), "123.457a");
    Notation::SetCurrent(NumberNotation::Korean);
    // The amount is 1 x 10^8 + 2345 x 10^4 + 6789: the integer drops the 6789, the double rounds
    // 2345.6789 to 2346.
    EXPECT_EQ(IntegerUtil::ConvertToAbbreviation(BigInteger(123456789)), "1억 2345만");
    EXPECT_EQ(IntegerUtil::ConvertToAbbreviation(123456789.0), "1억 2346만");
    // The checks above are EXPECTs, which carry on after a failure, so later tests still get the
    // letters back.
    Notation::SetCurrent(NumberNotation::Letters);
    EXPECT_EQ(IntegerUtil::ConvertToAbbreviation(BigInteger(123456789)), "123.456a");
}

TEST(NumberNotation, ScientificCutsBigIntegersAndRoundsDoubles) {
    // Negative amounts are written out in full: -5,000,000 keeps its digits where 5,000,000 would
    // be shortened. 10^52 - 1 is 52 nines, so cutting gives 9.999e51 where rounding would give
    // 1.000e52.
    ExpectBig(NumberNotation::Scientific, {
                                              {0, "0"},
                                              {9999, "9,999"},
                                              {999999, "999,999"},
                                              {-5000000, "-5,000,000"},
                                              {Ten(6), "1.000e6"},
                                              {1234567, "1.234e6"},
                                              {9999999, "9.999e6"}, // cut, not carried
                                              {Ten(7), "1.000e7"},
                                              {Big("1234567890123456"), "1.234e15"},
                                              {Ten(48), "1.000e48"},
                                              {Ten(52) - 1, "9.999e51"},
                                              {Ten(400, 31), "3.100e401"}, // past the stack buffer
                                          });
    // Below a million a double is raised to the next whole number, so 0.2 shows 1. Above, it is
    // rounded to four digits: 1234500 is 1.2345e6, which to even would give 1.234, and 9999500 is
    // 9.9995e6, which rounds to 10.000 and has to move on to e7.
    ExpectDouble(NumberNotation::Scientific, {
                                                 {0.2, "1"},
                                                 {999999.0, "999,999"},
                                                 {999999.5, "1.000e6"}, // the ceiling reaches the unit
                                                 {1234567.0, "1.235e6"},
                                                 {1234500.0, "1.235e6"}, // a tie: away from zero, not to even
                                                 {9999499.0, "9.999e6"},
                                                 {9999500.0, "1.000e7"}, // carried to the next power
                                                 {-2500000.0, "-2,500,000"},
                                                 {1e300, "1.000e300"},
                                                 {std::numeric_limits<double>::max(), "1.798e308"},
                                             });
}

TEST(NumberNotation, EngineeringKeepsFourDigitsOverAPowerOfAThousand) {
    // The exponent stays a multiple of three, so one to three digits stand before the point and
    // decimals fill up to four: 10^49 is 10.00e48, 5 x 10^50 is 500.0e48.
    ExpectBig(NumberNotation::Engineering, {
                                               {999999, "999,999"},
                                               {-12345678, "-12,345,678"},
                                               {Ten(6), "1.000e6"},
                                               {12345678, "12.34e6"},
                                               {123456789, "123.4e6"},
                                               {999999999, "999.9e6"},
                                               {Ten(9), "1.000e9"},
                                               {Ten(48), "1.000e48"},
                                               {Ten(49), "10.00e48"},
                                               {Ten(50, 5), "500.0e48"},
                                           });
    // 999950000 is 999.95e6, which rounds to 1000.0, one digit too many, so it steps up to e9. One
    // less stays at 999.9e6.
    ExpectDouble(NumberNotation::Engineering, {
                                                  {999999.5, "1.000e6"},
                                                  {12345000.0, "12.35e6"}, // a tie, away from zero
                                                  {123450000.0, "123.5e6"},
                                                  {999949999.0, "999.9e6"},
                                                  {999950000.0, "1.000e9"}, // never 1000.0e6
                                                  {std::numeric_limits<double>::max(), "179.8e306"},
                                              });
}

TEST(NumberNotation, KoreanShowsTheTwoLargestUnits) {
    // Units start at 10,000 and each is 10^4 times the one before, so the digits split into fours
    // from the right: 12000500000000 is 12, 0005, 0000, 0000, shown as 12조 5억 without the leading
    // zeros. 10^52 would need 10000극, so it turns scientific.
    ExpectBig(NumberNotation::Korean, {
                                          {0, "0"},
                                          {9999, "9,999"},
                                          {-50000, "-50,000"},
                                          {10000, "1만"},
                                          {10001, "1만 1"},
                                          {12345, "1만 2345"},
                                          {99999999, "9999만 9999"},
                                          {Ten(8), "1억"},
                                          {100010000, "1억 1만"},
                                          {123456789, "1억 2345만"}, // the 6789 cut
                                          {Big("999999999999"), "9999억 9999만"},
                                          {Big("12000500000000"), "12조 5억"},
                                          {Ten(12), "1조"},
                                          {Ten(16), "1경"},
                                          {Ten(20), "1해"},
                                          {Ten(24), "1자"},
                                          {Ten(28), "1양"},
                                          {Ten(32), "1구"},
                                          {Ten(36), "1간"},
                                          {Ten(40), "1정"},
                                          {Ten(44), "1재"},
                                          {Ten(48), "1극"},
                                          {Ten(48, 1234) + Ten(44, 5678), "1234극 5678재"},
                                          {Ten(52) - 1, "9999극 9999재"},
                                          {Ten(52), "1.000e52"}, // past 극: scientific
                                          {Ten(50, 123), "1.230e52"},
                                      });
    // Rounding happens at the second unit and can carry through both: 999999995000 is 9999억
    // 9999.5만, the 만 part rounds to 10000, that makes 10000억, hence 1조.
    ExpectDouble(NumberNotation::Korean, {
                                             {9999.0, "9,999"},
                                             {9999.5, "1만"}, // the ceiling reaches the unit
                                             {99999999.0, "9999만 9999"},
                                             {99999999.5, "1억"},
                                             {123456789.0, "1억 2346만"},
                                             {123454999.0, "1억 2345만"},
                                             {123455000.0, "1억 2346만"}, // a tie, away from zero
                                             {999999995000.0, "1조"},     // never 10000억
                                             {1e48, "1극"},
                                             {9.99999999e51, "1.000e52"}, // 9999극 9999.9재 carried past 극
                                             {1e60, "1.000e60"},
                                             {-2500000.0, "-2,500,000"},
                                         });
}

// Records keep every digit: the Korean units name each group of four, the others group by three.
TEST(NumberNotation, ExactAmountsKeepEveryDigit) {
    // Groups of zeros are skipped: 1234000000005678 is 1234, 0000, 0000, 5678, so the bare last
    // group follows 조 directly.
    const std::pair<BigInteger, const char*> korean[] = {
        {0, "0"},
        {9999, "9,999"},
        {-50000, "-50,000"},
        {10000, "1만"},
        {98765432, "9876만 5432"},
        {100000001, "1억 1"},
        {Big("1234000000005678"), "1234조 5678"},
        {Ten(48), "1극"},
        {Ten(52) - 1,
         "9999극 9999재 9999정 9999간 9999구 9999양 9999자 9999해 9999경 9999조 9999억 9999만 9999"},
    };
    for (const auto& [in, out] : korean)
        EXPECT_EQ(IntegerUtil::ConvertExact(in, NumberNotation::Korean), out) << in.ToString();
    for (NumberNotation n :
         {NumberNotation::Letters, NumberNotation::Scientific, NumberNotation::Engineering})
        EXPECT_EQ(IntegerUtil::ConvertExact(BigInteger(98765432), n), "98,765,432");

    // A total written again on every hit reuses its room.
    std::string out;
    // This text, 9정 9억 8765만 4321, is as long as the next one, so the string already has the room.
    // After a shorter one it might have to grow while counted.
    IntegerUtil::ConvertExact(Ten(40, 9) + 987654321, NumberNotation::Korean, out);
    // Built before counting starts, as big number arithmetic may allocate on its own.
    const BigInteger next = Ten(40, 9) + 123456789;
    const uint64_t before = edgefall::testing::AllocationCount();
    g_Counting = true;
    IntegerUtil::ConvertExact(next, NumberNotation::Korean, out);
    g_Counting = false;
    EXPECT_EQ(edgefall::testing::AllocationCount() - before, 0u);
    EXPECT_EQ(out, "9정 1억 2345만 6789");
}

TEST(NumberNotation, NonFiniteDoublesShowZeroInEveryNotation) {
    Log::Capture cap;
    // The sign of -INF is dropped too: it gives the same "0" as the others.
    for (NumberNotation n : Notation::ALL)
        for (double bad : {NaN, INF, -INF})
            EXPECT_EQ(IntegerUtil::ConvertToAbbreviation(bad, n), "0") << Notation::Name(n);
}

// Gauges and the currency write a text on every hit: short texts stay inside the string itself.
TEST(NumberNotation, WritingAnAmountAllocatesNothingButTheText) {
    // This is 9.8765e44, in Korean 9재 8765정: 12 bytes in UTF-8, where each Hangul syllable takes
    // three.
    const BigInteger gold = Ten(40, 98765) + 4321;
    for (NumberNotation n : Notation::ALL) {
        // A fresh string for each notation, so room left by an earlier text can't hide an
        // allocation.
        std::string out;
        const uint64_t before = edgefall::testing::AllocationCount();
        g_Counting = true;
        out = IntegerUtil::ConvertToAbbreviation(gold, n);
        out = IntegerUtil::ConvertToAbbreviation(9.87654321e44, n);
        g_Counting = false;
        EXPECT_EQ(edgefall::testing::AllocationCount() - before, 0u) << Notation::Name(n) << " " << out;
    }
}
