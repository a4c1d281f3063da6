#pragma once
// CRC-32 (the zlib / PNG one: reflected, polynomial 0xEDB88320) of the save block, the settings
// file and a save's text form. Their stored checksums depend on it staying exactly this.
#include <cstdint>
#include <span>
#include <string_view>

namespace edgefall {

uint32_t Crc32(std::span<const uint8_t> bytes);
uint32_t Crc32(std::string_view bytes);

} // namespace edgefall
