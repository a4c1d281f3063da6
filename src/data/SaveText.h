#pragma once
// A save block as one line of text a player can carry to another computer by hand:
//
//   EDGEFALL1:<base64 of the block>:<CRC-32 of the block, 8 hex digits>
//
// The version is in the prefix, so a later form can be told apart and refused by name. A paste
// often brings spaces and line breaks with it (a mail client wraps long lines): reading drops
// every whitespace character before anything else.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace edgefall::SaveText {

inline constexpr std::string_view PREFIX = "EDGEFALL1:";

std::string Encode(std::span<const uint8_t> block);

// The block, or nullopt with *error set (one sentence for the player). The block is also checked
// as a save (GameDatabase::IsValidState), so a well-formed line of a broken save is refused too.
std::optional<std::vector<uint8_t>> Decode(std::string_view text, std::string* error = nullptr);

// Writes `current` as "<savePath>.before-import-<n>" (the first free n); the path, or empty when
// it could not be written.
std::string KeepBeforeImport(const std::string& savePath, std::span<const uint8_t> current);

// Replaces the save file by `block` (atomically). The file there before, if any, is kept first by
// KeepBeforeImport; when it cannot be, nothing is replaced. *kept gets the kept path (empty when
// there was no save). Returns false with *error set when nothing was changed.
bool ImportIntoFile(const std::string& savePath, std::span<const uint8_t> block, std::string* kept = nullptr,
                    std::string* error = nullptr);

} // namespace edgefall::SaveText
