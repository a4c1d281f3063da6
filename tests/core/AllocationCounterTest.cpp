// The allocation counter the steady-state tests and the benches rely on sees GMP's allocations
// as well as operator new: a late game's big numbers must not hide from it.
#include "core/BigInteger.h"
#include "support/CountingNew.h"

#include <gtest/gtest.h>
#include <memory>

namespace edgefall {
namespace {

uint64_t Allocations(auto&& fn) {
    const uint64_t before = testing::AllocationCount();
    g_Counting = true;
    fn();
    g_Counting = false;
    return testing::AllocationCount() - before;
}

TEST(AllocationCounter, CountsOperatorNewAndGmpAndOnlyWhileSwitchedOn) {
    static std::unique_ptr<int> kept; // escapes, so the allocation cannot be elided
    EXPECT_EQ(Allocations([] { kept = std::make_unique<int>(7); }), 1u);
    const BigInteger big = BigInteger::Pow(10, 400); // past the limbs kept in place: a heap GMP integer
    BigInteger sum;
    EXPECT_GE(Allocations([&] { sum = big + big; }), 1u);
    EXPECT_EQ(sum.ToString(), "2" + std::string(400, '0'));
    EXPECT_GE(Allocations([&] { sum = big * big * big; }), 1u); // growing limbs: allocation or realloc
    BigInteger small = 5;
    EXPECT_EQ(Allocations([&] { small = small * BigInteger(3) + BigInteger(1); }), 0u);
    const uint64_t before = testing::AllocationCount();
    kept = std::make_unique<int>(1);
    BigInteger unseen = big * big;
    EXPECT_EQ(testing::AllocationCount(), before);
    EXPECT_GT(unseen, big);
}

} // namespace
} // namespace edgefall
