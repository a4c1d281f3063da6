#include "engine/FileSystem.h"
#include "engine/Log.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace edgefall;
namespace fs = std::filesystem;
using FileSystem::Faults::Op;

namespace {

class FileSystemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = (fs::temp_directory_path() / ("edgefall-fs-" + std::to_string(::getpid()))).string();
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = FileSystem::Join(dir, "data.bin");
        FileSystem::Faults::Clear();
    }
    void TearDown() override {
        FileSystem::Faults::Clear();
        fs::remove_all(dir);
    }
    std::string Read(const std::string& p) {
        auto t = FileSystem::ReadTextFile(p);
        return t ? *t : "<missing>";
    }
    std::string dir, path;
};

TEST_F(FileSystemTest, AtomicWriteReplacesAndKeepsThePreviousAsBackup) {
    ASSERT_TRUE(FileSystem::WriteFileAtomic(path, std::string_view("one"), true));
    EXPECT_EQ(Read(path), "one");
    EXPECT_FALSE(FileSystem::Exists(FileSystem::BackupPath(path))); // nothing to keep the first time
    ASSERT_TRUE(FileSystem::WriteFileAtomic(path, std::string_view("two"), true));
    EXPECT_EQ(Read(path), "two");
    EXPECT_EQ(Read(FileSystem::BackupPath(path)), "one");
    ASSERT_TRUE(FileSystem::WriteFileAtomic(path, std::string_view("three"), true));
    EXPECT_EQ(Read(FileSystem::BackupPath(path)), "two");
    EXPECT_FALSE(FileSystem::Exists(path + ".tmp"));
}

TEST_F(FileSystemTest, EveryFailingStepLeavesTheOldFileAndIsReported) {
    // A full write with a backup does: open, write, fsync (temp), link (backup), rename (backup),
    // rename (into place), folder sync. Fail each in turn.
    for (Op op : {Op::Open, Op::Write, Op::Fsync, Op::Rename, Op::DirSync, Op::Link}) {
        for (int nth = 1; nth <= 2; ++nth) {
            FileSystem::Faults::Clear();
            ASSERT_TRUE(FileSystem::WriteFileAtomic(path, std::string_view("old"), false));
            FileSystem::Faults::Clear();
            FileSystem::Faults::FailNth(op, nth);
            Log::Capture cap;
            const bool ok = FileSystem::WriteFileAtomic(path, std::string_view("new"), true);
            const int calls = FileSystem::Faults::Calls(op);
            const std::string now = Read(path);
            SCOPED_TRACE(testing::Message() << "op " << int(op) << " nth " << nth);
            if (calls < nth) { // this step does not happen that often
                EXPECT_TRUE(ok);
                continue;
            }
            if (op == Op::Link) {
                // The backup falls back to a copy: the write still succeeds.
                EXPECT_TRUE(ok);
                EXPECT_EQ(now, "new");
                EXPECT_EQ(Read(FileSystem::BackupPath(path)), "old");
            } else if (op == Op::DirSync) {
                EXPECT_FALSE(ok); // the file is in place, but not known to be durable: reported
                EXPECT_EQ(now, "new");
            } else {
                EXPECT_FALSE(ok);
                EXPECT_EQ(now, "old");
            }
            if (!ok) {
                EXPECT_GE(cap.Count(Log::Level::Error), 1u);
            }
            EXPECT_FALSE(FileSystem::Exists(path + ".tmp"));
        }
    }
}

TEST_F(FileSystemTest, ReadOnlyFolderFailsWithoutTouchingTheFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
    ASSERT_TRUE(FileSystem::WriteFileAtomic(path, std::string_view("old")));
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    Log::Capture cap;
    EXPECT_FALSE(FileSystem::WriteFileAtomic(path, std::string_view("new"), true));
    fs::permissions(dir, fs::perms::owner_all);
    EXPECT_EQ(Read(path), "old");
    EXPECT_GE(cap.Count(Log::Level::Error), 1u);
}

TEST_F(FileSystemTest, MoveAsideTakesTheFirstFreeNumber) {
    ASSERT_TRUE(FileSystem::WriteFileAtomic(path, std::string_view("bad1")));
    EXPECT_EQ(FileSystem::MoveAside(path), path + ".bad-1");
    ASSERT_TRUE(FileSystem::WriteFileAtomic(path, std::string_view("bad2")));
    EXPECT_EQ(FileSystem::MoveAside(path), path + ".bad-2");
    EXPECT_FALSE(FileSystem::Exists(path));
    EXPECT_EQ(Read(path + ".bad-1"), "bad1");
    EXPECT_EQ(FileSystem::MoveAside(path), ""); // nothing there
}

TEST_F(FileSystemTest, MissingFileReadsAsNothingAndRemoveIsIdempotent) {
    Log::Capture cap;
    EXPECT_FALSE(FileSystem::ReadWholeFile(path));
    EXPECT_TRUE(FileSystem::Remove(path));
    EXPECT_EQ(cap.Count(Log::Level::Error), 0u);
    ASSERT_TRUE(FileSystem::WriteFileAtomic(path, std::string_view("")));
    auto empty = FileSystem::ReadWholeFile(path);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
    EXPECT_TRUE(FileSystem::CreateDirectories(FileSystem::Join(dir, "a/b")));
    EXPECT_TRUE(fs::is_directory(FileSystem::Join(dir, "a/b")));
}

} // namespace
