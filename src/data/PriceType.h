#pragma once
// How a price is paid. The numbers are stored in the authored forge and shop rows.
namespace edgefall {

enum class PriceType : int {
    GOLD = 0,
    RUBY = 1,
    ADVERTISEMENT = 3, // free: the payment succeeds at once
};

} // namespace edgefall
