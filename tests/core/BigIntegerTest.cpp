#include "core/BigInteger.h"
#include "core/IntegerUtil.h"
#include "engine/Log.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace edgefall;

namespace {
BigInteger B(const char* s) {
    return *BigInteger::TryParse(s);
}
} // namespace

TEST(BigInteger, ArithmeticAcrossTheSmallAndLargeForms) {
    struct Case {
        const char* a;
        char op;
        const char* b;
        const char* expect;
    };
    const Case cases[] = {
        {"9223372036854775807", '+', "1", "9223372036854775808"},
        {"-9223372036854775808", '-', "1", "-9223372036854775809"},
        {"9223372036854775808", '-', "1", "9223372036854775807"},
        {"4294967296", '*', "4294967296", "18446744073709551616"},
        {"123456789012345678901234567890", '*', "0", "0"},
        {"-7", '/', "2", "-3"},
        {"7", '/', "-2", "-3"},
        {"-9223372036854775808", '/', "-1", "9223372036854775808"},
        {"-100000000000000000000000000001", '/', "10", "-10000000000000000000000000000"},
        {"-7", '%', "2", "-1"},
        {"1000000000000000000000", '-', "1000000000000000000000", "0"},
    };
    for (const auto& c : cases) {
        BigInteger r;
        switch (c.op) {
        case '+':
            r = B(c.a) + B(c.b);
            break;
        case '-':
            r = B(c.a) - B(c.b);
            break;
        case '*':
            r = B(c.a) * B(c.b);
            break;
        case '/':
            r = B(c.a) / B(c.b);
            break;
        case '%':
            r = B(c.a) % B(c.b);
            break;
        }
        EXPECT_EQ(r.ToString(), c.expect) << c.a << ' ' << c.op << ' ' << c.b;
        EXPECT_EQ(r, B(c.expect));
    }
    EXPECT_EQ((-B("-9223372036854775808")).ToString(), "9223372036854775808");
    EXPECT_TRUE((B("9223372036854775808") - 1).FitsInt64()); // back to the inline form
}

TEST(BigInteger, ComparesWithSmallIntegersAndAcrossForms) {
    EXPECT_TRUE(B("100000000000000000000") > 5);
    EXPECT_TRUE(B("-100000000000000000000") < -5);
    EXPECT_TRUE(BigInteger(0) == 0);
    EXPECT_TRUE(BigInteger(-1) < BigInteger(0));
    EXPECT_EQ(BigInteger::Compare(B("18446744073709551616"), B("18446744073709551617")), -1);
}

TEST(BigInteger, DivisionByZeroIsLoggedAndGivesZero) {
    Log::Capture cap;
    EXPECT_EQ(BigInteger(5) / 0, 0);
    EXPECT_EQ(cap.Count(Log::Level::Error), 1u);
}

TEST(BigInteger, ToDoubleRoundsToNearest) {
    // 2^53 + 1 lies halfway between two doubles: ties go to even (2^53).
    EXPECT_EQ(B("9007199254740993").ToDouble(), 9007199254740992.0);
    // 2^64 + 2^11 + 1 is above the halfway point 2^64 + 2^11: rounds up, where truncation would not.
    EXPECT_EQ(B("18446744073709553665").ToDouble(), std::ldexp(1.0, 64) + 4096.0);
    // 2^64 + 2^11 exactly: a tie, goes to the even neighbour 2^64.
    EXPECT_EQ(B("18446744073709553664").ToDouble(), std::ldexp(1.0, 64));
    // 10^30 - 1 rounds to the double nearest 10^30.
    EXPECT_EQ(B("999999999999999999999999999999").ToDouble(), 1e30);
    EXPECT_EQ(B("-999999999999999999999999999999").ToDouble(), -1e30);
    // Beyond the double range: infinite.
    EXPECT_EQ(BigInteger::Pow(10, 400).ToDouble(), std::numeric_limits<double>::infinity());
    EXPECT_EQ((-BigInteger::Pow(10, 400)).ToDouble(), -std::numeric_limits<double>::infinity());
}

TEST(BigInteger, FromDoubleTruncatesAndRejectsNonFinite) {
    EXPECT_EQ(BigInteger::FromDouble(2.9), 2);
    EXPECT_EQ(BigInteger::FromDouble(-2.9), -2);
    EXPECT_EQ(BigInteger::FromDouble(1e30).ToDouble(), 1e30);
    EXPECT_EQ(BigInteger::FromDouble(9223372036854775808.0).ToString(), "9223372036854775808");
    NonFinite::ForgetReported();
    for (double bad :
         {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        Log::Capture cap;
        bool ok = true;
        EXPECT_EQ(BigInteger::FromDouble(bad, &ok), 0);
        EXPECT_FALSE(ok);
        EXPECT_EQ(cap.Count(Log::Level::Error), 1u);
    }
    // Scaling through doubles truncates toward zero; an overflow to infinity is a logged 0.
    EXPECT_EQ(ScaleTrunc(100, 1.55), 155);
    EXPECT_EQ(ScaleTrunc(-100, 1.555), -155);
    NonFinite::ForgetReported();
    Log::Capture cap;
    EXPECT_EQ(ScaleTrunc(BigInteger::Pow(10, 300), 1e10), 0);
    EXPECT_EQ(cap.Count(Log::Level::Error), 1u);
}

// A run past the double range converts on every hit: the log names each kind once, and every
// conversion still reports its failure to the caller.
TEST(BigInteger, NonFiniteConversionsAreLoggedOncePerKind) {
    NonFinite::ForgetReported();
    const double kinds[] = {std::nan(""), std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity()};
    Log::Capture cap;
    for (int hit = 0; hit < 1000; ++hit)
        for (double bad : kinds) {
            bool ok = true;
            EXPECT_EQ(BigInteger::FromDouble(bad, &ok), 0);
            EXPECT_FALSE(ok);
            EXPECT_EQ(ScaleTrunc(BigInteger::Pow(10, 400), 2.0), 0);
            EXPECT_EQ(IntegerUtil::ConvertToAbbreviation(bad), "0");
        }
    // FromDouble: NaN, +inf, -inf; the gauge text: the same three.
    EXPECT_EQ(cap.Count(Log::Level::Error), 6u);
    EXPECT_TRUE(cap.Contains(Log::Level::Error, "BigInteger::FromDouble - inf"));
    EXPECT_TRUE(cap.Contains(Log::Level::Error, "BigInteger::FromDouble - -inf"));
    EXPECT_TRUE(cap.Contains(Log::Level::Error, "BigInteger::FromDouble - nan"));
    NonFinite::ForgetReported(); // a new run reports afresh
    cap.Clear();
    BigInteger::FromDouble(kinds[1]);
    EXPECT_EQ(cap.Count(Log::Level::Error), 1u);
}

TEST(BigInteger, ToInt32FailsOutsideItsRange) {
    bool ok = false;
    EXPECT_EQ(BigInteger(2147483647).ToInt32(&ok), 2147483647);
    EXPECT_TRUE(ok);
    EXPECT_EQ(BigInteger(-2147483648LL).ToInt32(&ok), INT32_MIN);
    EXPECT_TRUE(ok);
    BigInteger(2147483648LL).ToInt32(&ok);
    EXPECT_FALSE(ok);
    B("100000000000000000000").ToInt32(&ok);
    EXPECT_FALSE(ok);
}

TEST(BigInteger, ParsesDecimalTextOnly) {
    struct Case {
        const char* text;
        const char* expect; // nullptr: not a number
    };
    const Case cases[] = {
        {"123", "123"},
        {"-7", "-7"},
        {"+8", "8"},
        {"  42 \t", "42"},
        {"007", "7"},
        {"-0", "0"},
        {"12a", nullptr},
        {"", nullptr},
        {" ", nullptr},
        {"-", nullptr},
        {"1 2", nullptr},
        {"1.5", nullptr},
        {"1,000", nullptr},
        {"--1", nullptr},
        {"123456789012345678901234567890", "123456789012345678901234567890"},
    };
    for (const auto& c : cases) {
        auto v = BigInteger::TryParse(c.text);
        if (c.expect) {
            ASSERT_TRUE(v) << c.text;
            EXPECT_EQ(v->ToString(), c.expect);
        } else {
            EXPECT_FALSE(v) << c.text;
        }
    }
}
