#pragma once
// Whole-file access to the persistent-data folder. Files that hold the player's progress are
// only ever replaced atomically: a temporary file in the same folder is written whole, synced and
// renamed over the old one, so a crash or a full disk leaves either the old or the new file,
// never a truncated one. Every failure is logged and reported by the return value; nothing throws.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace edgefall::FileSystem {

// Far above any file the game writes; a bigger one is not one of ours and is not read into memory.
inline constexpr size_t MAX_READ_SIZE = size_t(64) << 20;

enum class ReadStatus {
    Ok,
    Missing,    // nothing at the path
    Unreadable, // there, but the system refused or failed the read (EACCES, EIO...): may be fine
    NotAFile,   // a folder, a device, a pipe... or more than the size limit: not a file of ours
};
struct ReadResult {
    ReadStatus status = ReadStatus::Missing;
    std::vector<uint8_t> bytes; // the whole content when Ok
    std::string error;          // what went wrong, for the log
    bool ok() const { return status == ReadStatus::Ok; }
};
// Reads a regular file whole, up to maxSize bytes. Never blocks on a pipe or reads a device.
// Nothing is logged: the caller knows what the file means.
ReadResult ReadFile(const std::string& path, size_t maxSize = MAX_READ_SIZE);

// The whole content, or nullopt when the file is missing or cannot be read (a missing file is
// not logged; anything else is).
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path);
std::optional<std::string> ReadTextFile(const std::string& path);

// Replaces `path` with `bytes`: temp file beside it, write all, fsync, rename over the old file,
// fsync the folder. Leftovers that are not regular files where the temporary files or the backup
// go (a folder, a pipe) are cleared out of the way (an empty folder removed, anything else kept
// aside as by MoveAside). With keepBackup the file being replaced is first kept as BackupPath(path)
// (hard link, or a copy where links are not possible). Returns false, with an error in the log,
// when any step fails; the file at `path` is then the one that was there before (or, when only
// the final folder sync failed, the new one).
bool WriteFileAtomic(const std::string& path, std::span<const uint8_t> bytes, bool keepBackup = false);
bool WriteFileAtomic(const std::string& path, std::string_view text, bool keepBackup = false);

bool Exists(const std::string& path);
// Deletes a file; true when it is gone afterwards (also when it never existed).
bool Remove(const std::string& path);
// Renames a file that could not be read back to "<path>.bad-<n>" (first free n from 1) so that
// nothing ever writes over it. Returns the new path, or an empty string when it failed.
std::string MoveAside(const std::string& path);
bool CreateDirectories(const std::string& path);
// "<path>.bak": where WriteFileAtomic keeps the file it replaced.
std::string BackupPath(const std::string& path);
// Joins a folder and a file name with the platform separator.
std::string Join(const std::string& folder, const std::string& name);

// Fault injection for tests: make the n-th following call (1 = the next one) of one kind of
// system operation fail, as a full disk or a read-only folder would. A failing Write writes half
// of its bytes first, as a disk that fills up mid-write does.
namespace Faults {
// A failing Read fails with EIO (a bad sector), a failing Open with EACCES.
enum class Op { Open, Write, Fsync, Rename, DirSync, Link, Read, Count };
void FailNth(Op op, int n);
// Calls of `op` seen since the last Clear (lets a test enumerate every step of a write).
int Calls(Op op);
void Clear();
} // namespace Faults

} // namespace edgefall::FileSystem
