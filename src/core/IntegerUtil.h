#pragma once
// Big-number text: the abbreviated form shown for every amount ("1.234a" = 1,234,xxx), the
// storage form (plain decimal) and the grouped form ("N0": 1,234,567).
#include "core/BigInteger.h"
#include "core/NumberNotation.h"

#include <optional>
#include <string>
#include <string_view>

namespace edgefall::IntegerUtil {

// The abbreviations below are written in the notation in force (Notation::Current()); the forms
// with a notation write that one. What each notation shows:
//
// Letters (the default). Below 1,000,000 the grouped number; above, three decimals of the leading thousands
// and a unit per factor 1000 ("a" = 10^6, "b" = 10^9, ... "z" = 10^81, then "{", "|", "}", "~" = 10^93;
// beyond, two letters "aa" = 10^96 ... "zz", then three). Digits are cut, never rounded.
std::string ConvertToAbbreviation(const BigInteger& value);
// The same for gauges; the value is raised to a whole number first, and the decimals are rounded
// half away from zero ("1,000.000a" just below 10^9). Non-finite input gives "0" (logged once per kind).
std::string ConvertToAbbreviation(double value);
//
// The other notations keep the letters' two rules: the big integer's digits are cut, the double's
// (raised to a whole number first) rounded half away from zero; and every negative value, like
// every value below the first unit, is the grouped number. A rounding that reaches the next unit
// shows that unit ("1.000e7", "1억"), never 10.000e6 or 10000만.
// Scientific, from 10^6: four significant digits and the power of ten, "1.234e15".
// Engineering, from 10^6: the exponent a multiple of 3 and four significant digits, "1.234e6",
// "12.34e6", "123.4e6".
// Korean, from 10^4 (만): the two largest units, "1만 2345", "1억 2345만", "12조 5억"; a unit of 0
// is left out ("1억"). Units 만 10^4, 억, 조, 경, 해, 자, 양, 구, 간, 정, 재, 극 10^48; from 10^52
// the scientific form, since the few who know the names beyond 극 read them slower than "e52".
std::string ConvertToAbbreviation(const BigInteger& value, NumberNotation notation);
std::string ConvertToAbbreviation(double value, NumberNotation notation);
// An exact amount (a record, a board's entry) in the notation in force: every digit kept. The
// Korean units give each group of four its unit, "9876만 5432", "1억 1" (groups of 0 left out);
// every other notation, a negative value, a value below 10^4 or from 10^52 on, the grouped number.
std::string ConvertExact(const BigInteger& value);
std::string ConvertExact(const BigInteger& value, NumberNotation notation);
// The same into out, whose capacity is reused (a total written again on every hit).
void ConvertExact(const BigInteger& value, NumberNotation notation, std::string& out);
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
