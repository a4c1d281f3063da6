/*
 * Holds the process-wide notation choice and maps each notation to its stored name and back.
 */
#include "core/NumberNotation.h"

namespace edgefall::Notation {
namespace {
constexpr std::array<std::string_view, 4> NAMES = {"letters", "scientific", "engineering", "korean"};
NumberNotation g_Current = NumberNotation::Letters;
} // namespace

std::string_view Name(NumberNotation notation) {
    const size_t i = size_t(notation);
    // NAMES must keep the enum's order, since the value is the index; a value outside it gets the
    // letters' name.
    return i < NAMES.size() ? NAMES[i] : NAMES[0];
}

std::optional<NumberNotation> FromName(std::string_view name) {
    for (NumberNotation n : ALL)
        if (Name(n) == name) return n;
    return std::nullopt;
}

NumberNotation Current() {
    return g_Current;
}

void SetCurrent(NumberNotation notation) {
    g_Current = notation;
}

} // namespace edgefall::Notation
