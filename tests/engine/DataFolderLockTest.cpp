/*
 * Checks that a data folder has one lock holder at a time, inside one process and between
 * processes, and that it comes free after a release or a kill. Each test takes a lock on a scratch
 * folder, then opens further ones on the same path and reads their status, holder or error. Pipes
 * fix the order of events between processes, so nothing depends on sleeps.
 */
#include "engine/DataFolderLock.h"

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace edgefall;
namespace fs = std::filesystem;
using Status = DataFolderLock::Status;

namespace {

class DataFolderLockTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folder.
        dir = (fs::temp_directory_path() / ("edgefall-lock-" + std::to_string(::getpid()))).string();
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string dir;
};

TEST_F(DataFolderLockTest, OneHolderAtATimeAndTheNextOnceItIsGiven) {
    DataFolderLock first(dir);
    ASSERT_TRUE(first.held());
    // A second open in the same process is refused too, and names the holder.
    DataFolderLock second(dir);
    EXPECT_EQ(second.status(), Status::InUse);
    EXPECT_EQ(second.holder(), ::getpid());

    // Moving the lock keeps it; the moved-from object gives nothing up when it goes.
    DataFolderLock kept;
    { kept = DataFolderLock(std::move(first)); }
    EXPECT_TRUE(kept.held());
    // The temporary that was moved from is already destroyed here, so a refusal shows that its end
    // did not free the lock.
    EXPECT_EQ(DataFolderLock(dir).status(), Status::InUse);

    kept.Release();
    EXPECT_EQ(kept.status(), Status::None);
    EXPECT_TRUE(DataFolderLock(dir).held());
}

TEST_F(DataFolderLockTest, AKilledHolderLeavesTheFolderFree) {
    int ready[2], hold[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(hold), 0);
    // Forked before the parent opens a lock, so the child starts with no lock of the parent's.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        DataFolderLock lock(dir);
        const char c = lock.held() ? 'y' : 'n';
        [[maybe_unused]] ssize_t n = ::write(ready[1], &c, 1);
        // The child holds its own copy of the write end, so this read gets no end of file and
        // blocks.
        n = ::read(hold[0], const_cast<char*>(&c), 1); // until killed
        ::_exit(0);
    }
    char c = 0;
    // Waits until the child has tried for the lock, so the parent cannot get there first.
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    DataFolderLock refused(dir);
    EXPECT_EQ(refused.status(), Status::InUse);
    EXPECT_EQ(refused.holder(), child);

    ::kill(child, SIGKILL); // no destructor, no exit path: only the system lets go
    // Once this returns the child has ended and its descriptors are closed.
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    for (int fd : {ready[0], ready[1], hold[0], hold[1]})
        ::close(fd);
    DataFolderLock after(dir);
    EXPECT_TRUE(after.held());
    // This second lock is refused while the one above is held, yet still reads the holder's id.
    EXPECT_EQ(DataFolderLock(dir).holder(), ::getpid()); // the dead holder's id is replaced
}

TEST_F(DataFolderLockTest, AProgramStartedByTheHolderDoesNotKeepIt) {
    DataFolderLock lock(dir);
    ASSERT_TRUE(lock.held());
    // A program that outlives the game (a browser opened from it) waits here on its input.
    int in[2];
    // Close-on-exec keeps the write end out of cat; with a copy of its own it would never see its
    // input end, and the last wait would hang.
    ASSERT_EQ(::pipe2(in, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    char cat[] = "cat";
    char* argv[] = {cat, nullptr};
    pid_t child = 0;
    const int rc = ::posix_spawnp(&child, "cat", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ASSERT_EQ(rc, 0);

    // cat is still running here, so a lock descriptor passed on to it would still be open.
    lock.Release();
    EXPECT_TRUE(DataFolderLock(dir).held());

    ::close(in[1]);
    ::close(in[0]);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
}

TEST_F(DataFolderLockTest, AFolderWhereNoLockCanBeMadeFailsWithTheReason) {
    std::ofstream(dir + "/afile") << "x";
    // A directory takes the lock file's name, so no file can be opened there for writing.
    fs::create_directories(dir + "/leftover/" + DataFolderLock::FILE_NAME);
    const std::string folders[] = {dir + "/missing", dir + "/afile", dir + "/leftover"};
    for (const std::string& folder : folders) {
        SCOPED_TRACE(folder);
        DataFolderLock lock(folder);
        EXPECT_EQ(lock.status(), Status::Failed);
        EXPECT_FALSE(lock.error().empty());
    }
}

} // namespace
