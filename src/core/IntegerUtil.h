#pragma once
// Big-number text: the abbreviated form shown for every amount ("1.234a" = 1,234,xxx), the
// storage form (plain decimal) and the grouped form ("N0": 1,234,567).
#include "core/BigInteger.h"

#include <optional>
#include <string>
#include <string_view>

namespace edgefall::IntegerUtil {

// Below 1,000,000 the grouped number; above, three decimals of the leading thousands and a unit
// per factor 1000 ("a" = 10^6, "b" = 10^9, ... "z" = 10^81, then "{", "|", "}", "~" = 10^93;
// beyond, two letters "aa" = 10^96 ... "zz", then three). Digits are cut, never rounded.
std::string ConvertToAbbreviation(const BigInteger& value);
// The same for gauges; the value is raised to a whole number first, and the decimals are rounded
// half away from zero ("1,000.000a" just below 10^9). Non-finite input gives "0" (logged once per kind).
std::string ConvertToAbbreviation(double value);
// Decimal text to a big integer; unreadable text logs
// "Unable to convert the string '<text>' to a BigInteger value." and gives 0.
BigInteger Parse(std::string_view value);
BigInteger Parse(const std::string& value);
// An absent string gives 0 with no message.
BigInteger Parse(const std::optional<std::string>& value);
BigInteger Parse(const char* value);
// "" gives the plain decimal storage form, "N0" the digits grouped by ",".
std::string Convert(const BigInteger& value, std::string_view format);
// The same text into out, whose capacity is reused: writing the storage form of a value up to
// some 250 digits allocates nothing once out has grown (the gold written back on every hit).
void Convert(const BigInteger& value, std::string_view format, std::string& out);

} // namespace edgefall::IntegerUtil
