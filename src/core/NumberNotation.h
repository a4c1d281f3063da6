#pragma once
// How the abbreviated amounts are written for the player: the letters ("1.234a"), scientific
// ("1.234e6"), engineering ("12.34e6", the exponent a multiple of 3) or the Korean counting units
// ("1억 2345만"). One process-wide choice that every abbreviated text follows; the settings screen
// stores it and announces a change, so the texts on screen are written again.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace edgefall {

enum class NumberNotation : uint8_t { Letters, Scientific, Engineering, Korean };

namespace Notation {

// In the order the settings screen offers them.
inline constexpr std::array<NumberNotation, 4> ALL = {NumberNotation::Letters, NumberNotation::Scientific,
                                                      NumberNotation::Engineering, NumberNotation::Korean};

// The stored names: "letters", "scientific", "engineering", "korean".
std::string_view Name(NumberNotation notation);
std::optional<NumberNotation> FromName(std::string_view name);

// The choice in force; the letters until something sets another.
NumberNotation Current();
// Only the value: whoever changes it announces the change (EventId::NOTATION_CHANGED).
void SetCurrent(NumberNotation notation);

} // namespace Notation
} // namespace edgefall
