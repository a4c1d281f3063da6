/*
 * These tests pin the number type used for gold, damage and health, mostly by comparing its
 * decimal text with literals or with GMP's own result. Values are chosen to sit on the borders
 * between the 64-bit form, the limbs kept in place and the heap form, where a change of
 * representation could lose or alter a value. Conversions to and from doubles are checked for
 * rounding, truncation and failure, with a log capture counting the errors. Non-finite values are
 * reported once per kind in state that outlives a test, so tests that count those reports clear it
 * first. The last test switches on the allocation counter around a full hit.
 */
#include "core/BigInteger.h"
#include "core/IntegerUtil.h"
#include "engine/Log.h"
#include "engine/Random.h"

#define EDGEFALL_ALLOCATION_COUNTER_READ_ONLY
#include "support/CountingNew.h"
#undef EDGEFALL_ALLOCATION_COUNTER_READ_ONLY

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

using namespace edgefall;

namespace {
// The text must be a valid number, because the parse result is dereferenced without a check.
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
    // Most rows cross the 64-bit border in one direction or the other. Division truncates toward
    // zero and the remainder keeps the sign of the dividend: -7 / 2 is -3 and -7 % 2 is -1, so -3
    // * 2 - 1 gives -7 back. The lowest 64-bit value divided by -1 is 2^63, which no longer fits
    // in 64 bits.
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
        // Equality is checked apart from the text: a result that shrank or grew must equal the
        // same number parsed directly.
        EXPECT_EQ(r, B(c.expect));
    }
    // The lowest 64-bit value has no positive counterpart in 64 bits, so negating it has to move
    // to the large form.
    EXPECT_EQ((-B("-9223372036854775808")).ToString(), "9223372036854775808");
    EXPECT_TRUE((B("9223372036854775808") - 1).FitsInt64()); // back to the inline form
}

TEST(BigInteger, ComparesWithSmallIntegersAndAcrossForms) {
    EXPECT_TRUE(B("100000000000000000000") > 5);
    EXPECT_TRUE(B("-100000000000000000000") < -5);
    EXPECT_TRUE(BigInteger(0) == 0);
    EXPECT_TRUE(BigInteger(-1) < BigInteger(0));
    // 2^64 and 2^64 + 1 become the same double, so this order can only come from an exact
    // comparison.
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
    // Rounding works on the magnitude, so a negative value mirrors its positive twin.
    EXPECT_EQ(B("-999999999999999999999999999999").ToDouble(), -1e30);
    // Beyond the double range: infinite.
    EXPECT_EQ(BigInteger::Pow(10, 400).ToDouble(), std::numeric_limits<double>::infinity());
    EXPECT_EQ((-BigInteger::Pow(10, 400)).ToDouble(), -std::numeric_limits<double>::infinity());
}

TEST(BigInteger, FromDoubleTruncatesAndRejectsNonFinite) {
    EXPECT_EQ(BigInteger::FromDouble(2.9), 2);
    EXPECT_EQ(BigInteger::FromDouble(-2.9), -2);
    EXPECT_EQ(BigInteger::FromDouble(1e30).ToDouble(), 1e30);
    // 2^63 is the first positive double past the 64-bit range, so it must not go through a plain
    // integer cast.
    EXPECT_EQ(BigInteger::FromDouble(9223372036854775808.0).ToString(), "9223372036854775808");
    NonFinite::ForgetReported();
    for (double bad :
         {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        // A new capture per value makes the count below cover that one kind alone.
        Log::Capture cap;
        bool ok = true;
        EXPECT_EQ(BigInteger::FromDouble(bad, &ok), 0);
        EXPECT_FALSE(ok);
        EXPECT_EQ(cap.Count(Log::Level::Error), 1u);
    }
    // Scaling through doubles truncates toward zero; an overflow to infinity is a logged 0.
    EXPECT_EQ(ScaleTrunc(100, 1.55), 155);
    // The product is about -155.5; flooring would give -156, truncation gives -155.
    EXPECT_EQ(ScaleTrunc(-100, 1.555), -155);
    // The loop above already reported +inf, and without this the overflow below would be silent
    // and the count 0.
    NonFinite::ForgetReported();
    Log::Capture cap;
    EXPECT_EQ(ScaleTrunc(BigInteger::Pow(10, 300), 1e10), 0);
    EXPECT_EQ(cap.Count(Log::Level::Error), 1u);
}

// A run past the double range converts on every hit: the log names each kind once, and every
// conversion still reports its failure to the caller.
TEST(BigInteger, NonFiniteConversionsAreLoggedOncePerKind) {
    // Reports left by earlier tests would otherwise lower the count expected below.
    NonFinite::ForgetReported();
    const double kinds[] = {std::nan(""), std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity()};
    Log::Capture cap;
    for (int hit = 0; hit < 1000; ++hit)
        for (double bad : kinds) {
            bool ok = true;
            EXPECT_EQ(BigInteger::FromDouble(bad, &ok), 0);
            EXPECT_FALSE(ok);
            // 10^400 is already infinite as a double, so the product is +inf and falls under the
            // FromDouble report for that kind; it adds no seventh line.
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
    // Only the flag is checked on failure; the returned number is not pinned by this test.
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
    // Blanks around the number, a leading plus and leading zeros are accepted, and "-0" becomes
    // plain "0". Blanks or separators inside the number, a sign without digits and a doubled sign
    // are rejected.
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
            // Stops the test on a failed parse, because the next line dereferences the result.
            ASSERT_TRUE(v) << c.text;
            EXPECT_EQ(v->ToString(), c.expect);
        } else {
            EXPECT_FALSE(v) << c.text;
        }
    }
}

namespace {
// Decimal text of a random value of up to maxBits bits and either sign.
std::string RandomDecimal(int maxBits) {
    mpz_t z;
    mpz_init(z);
    const int bits = Random::Range(0, maxBits);
    // Whole 32-bit words are appended first and the surplus is shifted out afterwards. For 40 bits
    // the loop runs twice and gives 64 random bits; the shift below is 64 - 40 = 24, leaving 40.
    // The top bits may be zero, so the width is an upper bound.
    for (int i = 0; i < bits; i += 32) {
        mpz_mul_2exp(z, z, 32);
        mpz_add_ui(z, z, (unsigned long)(Random::NextU64() & 0xffffffffu));
    }
    if (bits > 0) mpz_tdiv_q_2exp(z, z, mp_bitcnt_t((bits + 31) / 32 * 32 - bits));
    if (Random::Range(0, 1)) mpz_neg(z, z);
    // mpz_sizeinbase counts neither the minus sign nor the terminator, hence the 2 extra. It may
    // also be one too high, so the string is cut to the length really written.
    std::string s(mpz_sizeinbase(z, 10) + 2, '\0');
    mpz_get_str(s.data(), 10, z);
    s.resize(std::char_traits<char>::length(s.c_str()));
    mpz_clear(z);
    return s;
}
} // namespace

// Every form (64-bit, limbs in place, heap) meets every other: results agree with GMP itself,
// and moving between the forms keeps the value.
TEST(BigInteger, ArithmeticAgreesWithGmpAcrossAllForms) {
    // A fixed seed repeats the same operands on each run, so a failure can be reproduced.
    Random::Seed(77);
    mpz_t x, y, r;
    mpz_inits(x, y, r, nullptr);
    auto text = [](mpz_srcptr z) {
        std::string s(mpz_sizeinbase(z, 10) + 2, '\0');
        mpz_get_str(s.data(), 10, z);
        s.resize(std::char_traits<char>::length(s.c_str()));
        return s;
    };
    const int sizes[] = {40, 70, 400, 640, 641, 700, 1300};
    for (int i = 0; i < 3000; ++i) {
        // The two indexes walk through all 49 pairs of sizes every 49 rounds, so each pair comes
        // up about 61 times in 3000 rounds. 640 and 641 sit on either side of the in-place limit.
        const std::string a = RandomDecimal(sizes[i % 7]), b = RandomDecimal(sizes[(i / 7) % 7]);
        mpz_set_str(x, a.c_str(), 10);
        mpz_set_str(y, b.c_str(), 10);
        const BigInteger A = B(a.c_str()), Bv = B(b.c_str());
        ASSERT_EQ(A.ToString(), a);
        mpz_add(r, x, y);
        EXPECT_EQ((A + Bv).ToString(), text(r)) << a << " + " << b;
        mpz_sub(r, x, y);
        EXPECT_EQ((A - Bv).ToString(), text(r)) << a << " - " << b;
        mpz_mul(r, x, y);
        EXPECT_EQ((A * Bv).ToString(), text(r)) << a << " * " << b;
        // GMP raises an error on a zero divisor; the logged zero of BigInteger has its own test.
        // The tdiv functions truncate toward zero, as BigInteger does.
        if (mpz_sgn(y) != 0) {
            mpz_tdiv_q(r, x, y);
            EXPECT_EQ((A / Bv).ToString(), text(r)) << a << " / " << b;
            mpz_tdiv_r(r, x, y);
            EXPECT_EQ((A % Bv).ToString(), text(r)) << a << " % " << b;
        }
        // mpz_cmp promises only the sign of its result, so it is reduced to -1, 0 or 1 first.
        EXPECT_EQ(BigInteger::Compare(A, Bv), (mpz_cmp(x, y) > 0) - (mpz_cmp(x, y) < 0)) << a << " <=> " << b;
        EXPECT_EQ((-A).ToString(), a[0] == '-' ? a.substr(1) : (a == "0" ? a : "-" + a));
        EXPECT_EQ(A.ToDouble(), BigInteger::FromMpz(x).ToDouble());
        // Both assignments overwrite a live value, often one of another form, so the old storage
        // has to be released or reused correctly.
        BigInteger copy = A, moved = Bv;
        copy = moved;
        moved = std::move(copy);
        EXPECT_EQ(moved, Bv);
        // Asks whether the value fits a C long, so the comparison relies on long being 64 bits
        // wide.
        EXPECT_EQ(A.FitsInt64(), mpz_fits_slong_p(x) != 0);
    }
    mpz_clears(x, y, r, nullptr);
    // The edge of the limbs kept in place: 2^640 needs one limb more, and back.
    const BigInteger top = BigInteger::Pow(2, 639);
    // The steps cross the edge repeatedly: 2^640 needs 641 bits, minus 1 needs 640, plus 1 needs
    // 641 again, and taking off 2^639 ends back inside.
    EXPECT_EQ((top + top - 1 + 1 - top).ToString(), top.ToString());
    EXPECT_EQ((top + top).ToDouble(), std::ldexp(1.0, 640));
}

// A late-game hit: 150-digit gold and rubies, a damage past 64 bits, copies into event
// parameters, gauges and abbreviations. After the first such hit, nothing touches the heap.
TEST(BigInteger, ALateGameHitAllocatesNothing) {
    const BigInteger gold = B(std::string(150, '9').c_str());
    const BigInteger damage = BigInteger::FromDouble(3.5e40);
    // Each hit takes 7e40, so 101 hits remove about 7.07e42 and health stays well above zero for
    // the whole test.
    BigInteger health = BigInteger::FromDouble(7.25e45);
    auto hit = [&] {
        BigInteger total = gold;
        BigInteger dealt = damage;
        dealt *= BigInteger(2);
        health -= dealt;
        total += BigInteger::FromDouble(dealt.ToDouble() * 1.5);
        total = total - BigInteger(3);
        BigInteger share = total / BigInteger(7) + total % BigInteger(1000);
        const double gauge = health.ToDouble() / damage.ToDouble();
        const BigInteger scaled = ScaleTrunc(share, 0.5);
        const bool alive = health > BigInteger(0) && -health < scaled;
        char digits[256];
        // The returned strings are short, such as "1.000as" for the total, and fit the buffer
        // inside std::string, so they cost no allocation either.
        return IntegerUtil::ConvertToAbbreviation(total).size() +
               IntegerUtil::ConvertToAbbreviation(gauge).size() + total.ToChars(digits, sizeof digits) +
               size_t(alive);
    };
    hit(); // the scratch integer grows to its room once
    const uint64_t before = edgefall::testing::AllocationCount();
    g_Counting = true;
    // Summing the results keeps the work of each hit in use, so it cannot be dropped as dead code.
    size_t sink = 0;
    for (int i = 0; i < 100; ++i)
        sink += hit();
    g_Counting = false;
    EXPECT_EQ(edgefall::testing::AllocationCount() - before, 0u);
    EXPECT_GT(sink, 0u);
    EXPECT_EQ(gold.ToString(), std::string(150, '9'));
}
