/*
 * Carries a save block as one line of text and puts a block in place of the save file. Encode
 * writes a prefix, the block in base64, a colon and a checksum in eight hex digits. Decode undoes
 * this and checks each layer, ending with the store's own check of the block. ImportIntoFile does
 * not validate what it is given, so pass it a block that Decode returned.
 */
#include "data/SaveText.h"

#include "engine/Crc32.h"

#include "data/GameDatabase.h"
#include "engine/FileSystem.h"

#include <array>
#include <cctype>
#include <spdlog/fmt/fmt.h>

namespace edgefall::SaveText {
namespace {

// A character's position is its 6-bit value; Sextet is the inverse and must change with it.
constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Strict: whole quartets, padding only at the end, and unused low bits zero, so one line has one
// reading and any changed character shows.
std::optional<std::vector<uint8_t>> FromBase64(std::string_view s) {
    if (s.empty() || s.size() % 4 != 0) return std::nullopt;
    std::vector<uint8_t> out;
    out.reserve(s.size() / 4 * 3);
    for (size_t i = 0; i < s.size(); i += 4) {
        const bool last = i + 4 == s.size();
        int v[4];
        int pad = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = s[i + k];
            // Padding counts only in the third or fourth place of the last quartet. Elsewhere '='
            // reaches Sextet, gets -1 and fails the text.
            if (c == '=' && last && k >= 2) {
                v[k] = 0;
                ++pad;
                continue;
            }
            if (pad > 0) return std::nullopt; // data after padding
            v[k] = Sextet(c);
            if (v[k] < 0) return std::nullopt;
        }
        const uint32_t n = uint32_t(v[0]) << 18 | uint32_t(v[1]) << 12 | uint32_t(v[2]) << 6 | uint32_t(v[3]);
        // The padded places leave 8 or 16 low bits of n that reach no output byte. "QQ==" gives
        // 0x410000 and passes as the byte 0x41; "QR==" gives 0x411000 and is refused, or both
        // would decode alike.
        if ((pad == 1 && (n & 0xFF)) || (pad == 2 && (n & 0xFFFF))) return std::nullopt;
        out.push_back(uint8_t(n >> 16));
        if (pad < 2) out.push_back(uint8_t(n >> 8));
        if (pad < 1) out.push_back(uint8_t(n));
    }
    return out;
}

std::string ToBase64(std::span<const uint8_t> b) {
    std::string out;
    out.reserve((b.size() + 2) / 3 * 4);
    for (size_t i = 0; i < b.size(); i += 3) {
        const size_t left = b.size() - i;
        // Missing bytes count as zero, which keeps the unused bits clear as FromBase64 demands.
        // The single byte 0x41 becomes "QQ==".
        const uint32_t n = uint32_t(b[i]) << 16 | (left > 1 ? uint32_t(b[i + 1]) << 8 : 0u) |
                           (left > 2 ? uint32_t(b[i + 2]) : 0u);
        out += ALPHABET[(n >> 18) & 63];
        out += ALPHABET[(n >> 12) & 63];
        out += left > 1 ? ALPHABET[(n >> 6) & 63] : '=';
        out += left > 2 ? ALPHABET[n & 63] : '=';
    }
    return out;
}

std::optional<std::vector<uint8_t>> Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return std::nullopt;
}

} // namespace

std::string Encode(std::span<const uint8_t> block) {
    // The checksum covers the block's bytes, not the base64 text, so Decode can compare it only
    // after decoding.
    return fmt::format("{}{}:{:08X}", PREFIX, ToBase64(block), Crc32(block));
}

std::optional<std::vector<uint8_t>> Decode(std::string_view text, std::string* error) {
    std::string line;
    line.reserve(text.size());
    // White space is dropped everywhere, so a line that was wrapped or indented on its way still
    // reads.
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c))) line += c;
    if (line.empty()) return Fail(error, "the text is empty");
    if (!line.starts_with(PREFIX)) {
        // Tested only after the full prefix failed. The message quotes the text up to the first
        // colon, or all of it when there is none.
        if (line.starts_with("EDGEFALL"))
            return Fail(error, "the text is a save of another version of Edgefall (" +
                                   line.substr(0, line.find(':')) + ")");
        return Fail(error, "the text is not an Edgefall save (it does not begin with EDGEFALL1:)");
    }
    const std::string_view rest = std::string_view(line).substr(PREFIX.size());
    // Base64 has no colon, so the last one separates body and checksum.
    const size_t colon = rest.rfind(':');
    if (colon == std::string_view::npos) return Fail(error, "the text is cut short (no checksum at its end)");
    const std::string_view body = rest.substr(0, colon);
    const std::string_view sum = rest.substr(colon + 1);
    uint32_t want = 0;
    bool hex = sum.size() == 8;
    for (char c : sum) {
        const int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                      : (c >= 'A' && c <= 'F')                    ? c - 'A' + 10
                      : (c >= 'a' && c <= 'f')                    ? c - 'a' + 10
                                                                  : -1;
        // A bad digit counts as zero and clears hex, so the sum is discarded below. "0000001F"
        // gives 31.
        if (d < 0) hex = false;
        want = want << 4 | uint32_t(d < 0 ? 0 : d);
    }
    if (!hex) return Fail(error, "the text's checksum is damaged or cut short");
    auto block = FromBase64(body);
    if (!block) return Fail(error, "the text is damaged or cut short (not base64)");
    if (Crc32(*block) != want) return Fail(error, "the text is damaged (its checksum does not match)");
    std::string why;
    if (!GameDatabase::IsValidState(*block, &why))
        return Fail(error, "the save in the text cannot be used: " + why);
    return block;
}

// Takes the first free number: with copies 1 and 2 present it writes 3, and older copies are not
// overwritten. Returns an empty string when the write fails or all 9999 names are taken.
std::string KeepBeforeImport(const std::string& savePath, std::span<const uint8_t> current) {
    const std::string base = savePath + ".before-import-";
    for (int n = 1; n < 10000; ++n) {
        const std::string path = base + std::to_string(n);
        if (FileSystem::Exists(path)) continue;
        return FileSystem::WriteFileAtomic(path, current) ? path : std::string();
    }
    return {};
}

// Keeps the current save aside first and replaces it only when that worked; a failure before the
// last write leaves the save file untouched. With no save file there is nothing to keep, and kept
// stays empty.
bool ImportIntoFile(const std::string& savePath, std::span<const uint8_t> block, std::string* kept,
                    std::string* error) {
    if (kept) kept->clear();
    if (FileSystem::Exists(savePath)) {
        const auto current = FileSystem::ReadWholeFile(savePath);
        if (!current) {
            if (error)
                *error = "the current save " + savePath + " cannot be read, so it cannot be kept aside";
            return false;
        }
        const std::string path = KeepBeforeImport(savePath, *current);
        if (path.empty()) {
            if (error) *error = "the current save could not be kept aside";
            return false;
        }
        // Set before the new save is written, so the caller learns of the copy even when that
        // write fails.
        if (kept) *kept = path;
    }
    if (!FileSystem::WriteFileAtomic(savePath, block)) {
        if (error) *error = "the save file " + savePath + " could not be written";
        return false;
    }
    return true;
}

} // namespace edgefall::SaveText
