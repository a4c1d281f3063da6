#include "engine/DataFolderLock.h"

#include "engine/FileSystem.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

namespace edgefall {

namespace {

pid_t ReadHolder(int fd) {
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) return 0;
    std::string_view digits(text, size_t(n));
    while (!digits.empty() && (digits.back() == '\n' || digits.back() == ' '))
        digits.remove_suffix(1);
    long pid = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    if (ec != std::errc() || end != digits.data() + digits.size() || pid <= 0) return 0;
    return pid_t(pid);
}

} // namespace

DataFolderLock::DataFolderLock(const std::string& folder) : m_Path(FileSystem::Join(folder, FILE_NAME)) {
    // flock, not fcntl: an fcntl lock is the process's and goes when any descriptor of the file is
    // closed (a copy of the folder reading it would drop it). Close-on-exec, so a program the game
    // starts (a browser) never keeps the folder locked after the game is gone.
    m_Fd = ::open(m_Path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0644);
    if (m_Fd < 0) {
        m_Status = Status::Failed;
        m_Error = std::strerror(errno);
        return;
    }
    if (::flock(m_Fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        if (err == EWOULDBLOCK) {
            m_Status = Status::InUse;
            m_Holder = ReadHolder(m_Fd);
        } else {
            m_Status = Status::Failed;
            m_Error = std::strerror(err);
        }
        ::close(m_Fd);
        m_Fd = -1;
        return;
    }
    m_Status = Status::Held;
    // The id is only for the message; a lock whose id could not be written still holds.
    const std::string id = std::to_string(::getpid()) + "\n";
    if (::ftruncate(m_Fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(m_Fd, id.data(), id.size(), 0);
    }
}

DataFolderLock::~DataFolderLock() {
    Release();
}

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept
    : m_Fd(std::exchange(other.m_Fd, -1)), m_Status(std::exchange(other.m_Status, Status::None)),
      m_Holder(other.m_Holder), m_Path(std::move(other.m_Path)), m_Error(std::move(other.m_Error)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    if (this != &other) {
        Release();
        m_Fd = std::exchange(other.m_Fd, -1);
        m_Status = std::exchange(other.m_Status, Status::None);
        m_Holder = other.m_Holder;
        m_Path = std::move(other.m_Path);
        m_Error = std::move(other.m_Error);
    }
    return *this;
}

void DataFolderLock::Release() {
    // The file stays: removing it would race a program that has just opened it, which would then
    // lock a file no longer in the folder while a third locks a new one.
    if (m_Fd >= 0) ::close(m_Fd);
    m_Fd = -1;
    if (m_Status == Status::Held) m_Status = Status::None;
}

} // namespace edgefall
