#pragma once
// The stable 128-bit identity of a row: written as 32 lowercase hex digits in the content files,
// and the key by which saved state finds its row. All zero means "no row".
#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace edgefall {

struct RowId {
    uint64_t hi = 0;
    uint64_t lo = 0;

    bool IsNull() const { return hi == 0 && lo == 0; }
    // Exactly 32 hex digits (lowercase in the content files; uppercase is accepted too).
    static std::optional<RowId> FromHex(std::string_view text);
    std::string ToHex() const;
    friend auto operator<=>(const RowId&, const RowId&) = default;
};

struct RowIdHash {
    size_t operator()(const RowId& id) const {
        return std::hash<uint64_t>{}(id.hi * 0x9E3779B97F4A7C15ull ^ id.lo);
    }
};

} // namespace edgefall
