#pragma once
// One running program per data folder. Two programs playing from one save each overwrite what the
// other saved, so the first takes an exclusive lock on a file in the folder and keeps it for its
// whole run; the system drops it when the holder exits or dies, so a crash never leaves the folder
// blocked. The lock file holds the holder's process id, for the message the next one shows.
#include <string>
#include <sys/types.h>

namespace edgefall {

class DataFolderLock {
  public:
    static constexpr const char* FILE_NAME = "instance.lock";

    enum class Status {
        None,   // not tried yet, or released
        Held,   // ours until this object goes
        InUse,  // another open holds it (another process, or another DataFolderLock here)
        Failed, // the lock file cannot be made or locked (missing folder, read-only disk...)
    };

    DataFolderLock() = default;
    // Never blocks: a folder in use is reported at once.
    explicit DataFolderLock(const std::string& folder);
    ~DataFolderLock();
    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    Status status() const { return m_Status; }
    bool held() const { return m_Status == Status::Held; }
    // The lock file's path.
    const std::string& path() const { return m_Path; }
    // When InUse: the holder's process id as it wrote it, or 0 when unknown (it has only just
    // taken the lock, or the file was written by something else).
    pid_t holder() const { return m_Holder; }
    // When Failed: what the system said.
    const std::string& error() const { return m_Error; }

    // Gives the lock up before this object goes.
    void Release();

  private:
    int m_Fd = -1;
    Status m_Status = Status::None;
    pid_t m_Holder = 0;
    std::string m_Path;
    std::string m_Error;
};

} // namespace edgefall
