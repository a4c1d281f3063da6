/*
 * Reads files into memory under a size limit and replaces files so that a crash leaves the old
 * content or the new. A write goes to "<path>.tmp" and is synced, whatever blocks the target is
 * moved away, the old file is kept as a backup if asked, and only then does a rename put the new
 * one in place, followed by a sync of the folder. The system call wrappers first ask a shared
 * fault counter, which can make a chosen call fail.
 */
#include "engine/FileSystem.h"

#include "engine/Log.h"

#include <spdlog/fmt/fmt.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace edgefall::FileSystem {
namespace {

using Faults::Op;

// failAt holds an absolute call number, 0 for no fault; calls counts since the last Clear.
struct FaultState {
    std::array<int, size_t(Op::Count)> failAt{};
    std::array<int, size_t(Op::Count)> calls{};
};

FaultState& faults() {
    static FaultState s;
    return s;
}

// Counts the call and tells whether the injected fault hits it.
bool Injected(Op op) {
    auto& f = faults();
    const int n = ++f.calls[size_t(op)];
    // The count moves past failAt after the hit, so a fault fires once and later calls go through.
    return f.failAt[size_t(op)] > 0 && n == f.failAt[size_t(op)];
}

std::string ErrnoText(int err) {
    return std::strerror(err);
}

int OpenFile(const std::string& path, int flags, mode_t mode = 0644) {
    if (Injected(Op::Open)) {
        errno = EACCES;
        return -1;
    }
    int fd;
    do {
        fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool WriteAll(int fd, const uint8_t* data, size_t size) {
    if (Injected(Op::Write)) {
        // A disk that fills up mid-write: part of the bytes land, then the call fails.
        if (size > 1) (void)!::write(fd, data, size / 2);
        errno = ENOSPC;
        return false;
    }
    // write may take fewer bytes than asked: of 10 it may take 6, leaving data 6 further on and
    // size 4. An empty buffer succeeds without a system call.
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

ssize_t ReadSome(int fd, uint8_t* buffer, size_t size) {
    if (Injected(Op::Read)) {
        errno = EIO;
        return -1;
    }
    return ::read(fd, buffer, size);
}

bool SyncFd(int fd) {
    if (Injected(Op::Fsync)) {
        errno = EIO;
        return false;
    }
    return ::fsync(fd) == 0;
}

bool RenameFile(const std::string& from, const std::string& to) {
    if (Injected(Op::Rename)) {
        errno = EROFS;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool LinkFile(const std::string& from, const std::string& to) {
    if (Injected(Op::Link)) {
        errno = EPERM;
        return false;
    }
    return ::link(from.c_str(), to.c_str()) == 0;
}

std::string FolderOf(const std::string& path) {
    const auto parent = std::filesystem::path(path).parent_path();
    // A bare name such as "save.dat" has no parent part, and its folder is the current one.
    return parent.empty() ? std::string(".") : parent.string();
}

bool SyncFolder(const std::string& folder) {
    if (Injected(Op::DirSync)) {
        errno = EIO;
        return false;
    }
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    // close may overwrite errno, which the caller prints.
    const int err = errno;
    ::close(fd);
    errno = err;
    return ok;
}

// Gets a non-regular leftover (a folder, a pipe, a socket...) out of the way of a file to be
// written. An empty folder goes; anything else is renamed aside, never deleted. Regular files and
// links to them are left to the caller.
bool ClearLeftover(const std::string& path, std::string& failure) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        struct stat lst {};
        // stat follows links, so it also fails on a link whose target is gone; lstat looks at the
        // link itself and tells the two cases apart.
        if (::lstat(path.c_str(), &lst) != 0) return true; // nothing there
        // A dangling link: renamed aside like any other stranger.
    } else if (S_ISREG(st.st_mode)) {
        return true;
    } else if (S_ISDIR(st.st_mode) && ::rmdir(path.c_str()) == 0) {
        Log::Warning(fmt::format("FileSystem: removed the empty folder {} in the way of a save", path));
        return true;
    }
    const std::string aside = MoveAside(path);
    if (aside.empty()) {
        failure = fmt::format("{} is in the way and cannot be moved", path);
        return false;
    }
    Log::Warning(fmt::format("FileSystem: {} was in the way of a save; kept as {}", path, aside));
    return true;
}

// Writes a new file whole and durable under `tmp`; the caller renames it into place.
bool WriteTemp(const std::string& tmp, const uint8_t* data, size_t size, std::string& failure) {
    if (!ClearLeftover(tmp, failure)) return false;
    const int fd = OpenFile(tmp, O_WRONLY | O_CREAT | O_TRUNC);
    if (fd < 0) {
        failure = fmt::format("open {}: {}", tmp, ErrnoText(errno));
        return false;
    }
    bool ok = WriteAll(fd, data, size);
    if (!ok) failure = fmt::format("write {}: {}", tmp, ErrnoText(errno));
    // The data must be on disk before the caller renames the file; otherwise a power loss could
    // leave the final name on an incomplete file.
    if (ok && !SyncFd(fd)) {
        ok = false;
        failure = fmt::format("fsync {}: {}", tmp, ErrnoText(errno));
    }
    // Closed whatever happened before, but its error counts only when nothing failed earlier, so
    // the first cause is the one reported.
    if (::close(fd) != 0 && ok) {
        ok = false;
        failure = fmt::format("close {}: {}", tmp, ErrnoText(errno));
    }
    if (!ok) ::unlink(tmp.c_str());
    return ok;
}

// Keeps the file about to be replaced as "<path>.bak". A hard link costs nothing and is atomic;
// where the folder refuses links the old file is copied instead.
bool KeepBackup(const std::string& path, std::string& failure) {
    const std::string bak = BackupPath(path);
    const std::string bakTmp = bak + ".tmp";
    // A bakTmp from an interrupted run is unlinked next: link refuses an existing name, and that
    // leftover may share its data with the live file, which the copy's O_TRUNC would then empty.
    if (!ClearLeftover(bakTmp, failure) || !ClearLeftover(bak, failure)) return false;
    ::unlink(bakTmp.c_str());
    // After the link both names share one file. Renaming the new file over path later only takes
    // that name away, so the old content lives on under the backup name.
    if (!LinkFile(path, bakTmp)) {
        ReadResult old = ReadFile(path);
        if (!old.ok()) {
            failure = fmt::format("backup of {}: the old file cannot be read ({})", path, old.error);
            return false;
        }
        if (!WriteTemp(bakTmp, old.bytes.data(), old.bytes.size(), failure)) return false;
    }
    // The previous backup stays until this rename replaces it in one step.
    if (!RenameFile(bakTmp, bak)) {
        failure = fmt::format("rename {} to {}: {}", bakTmp, bak, ErrnoText(errno));
        ::unlink(bakTmp.c_str());
        return false;
    }
    return true;
}

} // namespace

ReadResult ReadFile(const std::string& path, size_t maxSize) {
    ReadResult r;
    // Non-blocking open: a pipe put where a file should be must not hang the caller.
    const int fd = OpenFile(path, O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        const int err = errno;
        r.status = err == ENOENT || err == ENOTDIR ? ReadStatus::Missing : ReadStatus::Unreadable;
        r.error = fmt::format("cannot open {}: {}", path, ErrnoText(err));
        return r;
    }
    struct stat st {};
    // Checks the opened descriptor, not the path, so the file examined is the file read.
    if (::fstat(fd, &st) != 0) {
        r.status = ReadStatus::Unreadable;
        r.error = fmt::format("cannot stat {}: {}", path, ErrnoText(errno));
    } else if (!S_ISREG(st.st_mode)) {
        r.status = ReadStatus::NotAFile;
        r.error = fmt::format("{} is not a regular file", path);
    } else if (uint64_t(st.st_size) > maxSize) {
        r.status = ReadStatus::NotAFile;
        r.error = fmt::format("{} holds {} bytes, more than the {} a file of ours can hold", path,
                              uint64_t(st.st_size), maxSize);
    } else {
        r.status = ReadStatus::Ok;
        r.bytes.reserve(size_t(st.st_size));
        uint8_t buffer[16384];
        for (;;) {
            const ssize_t n = ReadSome(fd, buffer, sizeof buffer);
            if (n < 0) {
                if (errno == EINTR) continue;
                r.status = ReadStatus::Unreadable;
                r.error = fmt::format("cannot read {}: {}", path, ErrnoText(errno));
                break;
            }
            if (n == 0) break;
            // Checked before appending, so bytes never exceeds maxSize.
            if (r.bytes.size() + size_t(n) > maxSize) { // grew while being read
                r.status = ReadStatus::NotAFile;
                r.error = fmt::format("{} grew past {} bytes while being read", path, maxSize);
                break;
            }
            r.bytes.insert(r.bytes.end(), buffer, buffer + n);
        }
    }
    ::close(fd);
    // A failure partway drops what was read, so no caller sees a partial file.
    if (!r.ok()) r.bytes = {};
    return r;
}

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path) {
    ReadResult r = ReadFile(path);
    if (r.ok()) return std::move(r.bytes);
    // A missing file is an ordinary answer and is not logged.
    if (r.status != ReadStatus::Missing) Log::Error("FileSystem: " + r.error);
    return std::nullopt;
}

std::optional<std::string> ReadTextFile(const std::string& path) {
    auto bytes = ReadWholeFile(path);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

bool WriteFileAtomic(const std::string& path, std::span<const uint8_t> bytes, bool keepBackup) {
    const std::string tmp = path + ".tmp";
    std::string failure;
    if (!WriteTemp(tmp, bytes.data(), bytes.size(), failure)) {
        Log::Error(fmt::format("FileSystem: {} was not written ({})", path, failure));
        return false;
    }
    // rename cannot put a file over a folder, and would silently replace a pipe or socket.
    if (!ClearLeftover(path, failure)) {
        ::unlink(tmp.c_str());
        Log::Error(fmt::format("FileSystem: {} was not written ({})", path, failure));
        return false;
    }
    if (keepBackup && Exists(path) && !KeepBackup(path, failure)) {
        // Without a backup the old file must stay untouched rather than be replaced unprotected.
        ::unlink(tmp.c_str());
        Log::Error(fmt::format("FileSystem: {} was not written ({})", path, failure));
        return false;
    }
    // Until here a regular file at path still has its old content; the rename swaps in the new one
    // in a single step.
    if (!RenameFile(tmp, path)) {
        Log::Error(
            fmt::format("FileSystem: {} was not written (rename {}: {})", path, tmp, ErrnoText(errno)));
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename is a change to the folder and is sure to survive a power loss only once the
    // folder is synced. This false differs from the earlier ones: the new content is already in
    // place.
    if (!SyncFolder(FolderOf(path))) {
        Log::Error(fmt::format("FileSystem: {} is in place but its folder could not be synced: {}", path,
                               ErrnoText(errno)));
        return false;
    }
    return true;
}

bool WriteFileAtomic(const std::string& path, std::string_view text, bool keepBackup) {
    return WriteFileAtomic(
        path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
        keepBackup);
}

bool Exists(const std::string& path) {
    struct stat st {};
    // Follows links: a dangling link counts as absent, a folder as present.
    return ::stat(path.c_str(), &st) == 0;
}

bool Remove(const std::string& path) {
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    Log::Error(fmt::format("FileSystem: cannot delete {}: {}", path, ErrnoText(errno)));
    return false;
}

std::string MoveAside(const std::string& path) {
    for (int n = 1; n < 10000; ++n) {
        std::string target = fmt::format("{}.bad-{}", path, n);
        // With .bad-1 taken the next try is .bad-2, so earlier ones are kept. A failed rename ends
        // the search; an empty string tells the caller nothing was moved.
        if (Exists(target)) continue;
        if (!RenameFile(path, target)) {
            Log::Error(fmt::format("FileSystem: cannot move {} aside: {}", path, ErrnoText(errno)));
            return {};
        }
        return target;
    }
    Log::Error(fmt::format("FileSystem: no free name to move {} aside", path));
    return {};
}

bool CreateDirectories(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // Success is judged by ec alone: create_directories also returns false when the folder already
    // exists.
    if (ec) {
        Log::Error(fmt::format("FileSystem: cannot create {}: {}", path, ec.message()));
        return false;
    }
    return true;
}

std::string BackupPath(const std::string& path) {
    return path + ".bak";
}

std::string Join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return (std::filesystem::path(folder) / name).string();
}

namespace Faults {
void FailNth(Op op, int n) {
    // Counted from now: after 3 calls, n = 2 sets 5, so the next call passes and the one after
    // fails. Zero or less disarms.
    faults().failAt[size_t(op)] = n <= 0 ? 0 : faults().calls[size_t(op)] + n;
}
int Calls(Op op) {
    return faults().calls[size_t(op)];
}
void Clear() {
    faults() = FaultState{};
}
} // namespace Faults

} // namespace edgefall::FileSystem
