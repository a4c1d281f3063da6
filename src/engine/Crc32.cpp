/*
 * Folds input bytes through a 256-entry table built at compile time, one lookup per byte.
 */
#include "engine/Crc32.h"

#include <array>

namespace edgefall {
namespace {

constexpr std::array<uint32_t, 256> MakeTable() {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[i] = c;
    }
    return t;
}
constexpr std::array<uint32_t, 256> TABLE = MakeTable();

} // namespace

uint32_t Crc32(std::span<const uint8_t> bytes) {
    // The all-ones start makes leading zero bytes count; the final inversion cancels it for empty
    // input, which gives 0.
    uint32_t c = 0xFFFFFFFFu;
    for (uint8_t b : bytes)
        c = TABLE[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

uint32_t Crc32(std::string_view bytes) {
    return Crc32(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

} // namespace edgefall
