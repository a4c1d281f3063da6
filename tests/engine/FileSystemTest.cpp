#include "engine/FileSystem.h"
#include "engine/Log.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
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

// A reader must not hang on a pipe, fill memory from a device, or mistake a refused read for
// a missing file: each case has its own answer and none leaves bytes behind.
TEST_F(FileSystemTest, ReadTellsMissingUnreadableAndNotAFileApart) {
    using FileSystem::ReadStatus;
    ASSERT_TRUE(FileSystem::WriteFileAtomic(path, std::string_view("save")));
    EXPECT_EQ(FileSystem::ReadFile(path).status, ReadStatus::Ok);
    EXPECT_EQ(FileSystem::ReadFile(path + ".none").status, ReadStatus::Missing);

    const std::string fifo = FileSystem::Join(dir, "fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string zero = FileSystem::Join(dir, "zero");
    fs::create_symlink("/dev/zero", zero);
    const std::string big = FileSystem::Join(dir, "big");
    { std::ofstream(big) << "x"; }
    fs::resize_file(big, FileSystem::MAX_READ_SIZE + 1); // sparse: costs no disk
    for (const std::string& p : {fifo, zero, big, dir}) {
        SCOPED_TRACE(p);
        auto r = FileSystem::ReadFile(p);
        EXPECT_EQ(r.status, ReadStatus::NotAFile);
        EXPECT_TRUE(r.bytes.empty());
        EXPECT_FALSE(r.error.empty());
    }
    EXPECT_EQ(FileSystem::ReadFile(path, 3).status, ReadStatus::NotAFile); // the limit is the caller's

    for (Op op : {Op::Open, Op::Read}) {
        FileSystem::Faults::FailNth(op, 1);
        auto r = FileSystem::ReadFile(path);
        EXPECT_EQ(r.status, ReadStatus::Unreadable) << int(op);
        EXPECT_TRUE(r.bytes.empty());
    }
    FileSystem::Faults::Clear();
    Log::Capture cap;
    EXPECT_FALSE(FileSystem::ReadWholeFile(fifo));
    EXPECT_EQ(cap.Count(Log::Level::Error), 1u);
}

// A leftover that is not a file where a temporary file or the backup goes used to fail every
// write of the session. It is cleared (an empty folder) or kept aside, never deleted with content.
TEST_F(FileSystemTest, LeftoversInTheWayOfAWriteAreClearedOrKeptAside) {
    struct Case {
        const char* suffix;
        bool withContent; // a folder holding a file, else an empty folder
        bool fifo;
    };
    for (const Case& c : {Case{".tmp", false, false}, Case{".tmp", true, false}, Case{".tmp", false, true},
                          Case{".bak.tmp", true, false}, Case{".bak.tmp", false, true},
                          Case{".bak", false, false}, Case{".bak", true, false}, Case{"", true, false}}) {
        SCOPED_TRACE(testing::Message()
                     << "'" << c.suffix << "' content " << c.withContent << " fifo " << c.fifo);
        fs::remove_all(dir);
        fs::create_directories(dir);
        const std::string in = path + c.suffix;
        if (*c.suffix) {
            ASSERT_TRUE(FileSystem::WriteFileAtomic(path, std::string_view("old"), false));
        }
        if (c.fifo) {
            ASSERT_EQ(::mkfifo(in.c_str(), 0644), 0);
        } else {
            fs::create_directories(in);
            if (c.withContent) std::ofstream(FileSystem::Join(in, "keep")) << "mine";
        }
        EXPECT_TRUE(FileSystem::WriteFileAtomic(path, std::string_view("new"), true));
        EXPECT_EQ(Read(path), "new");
        if (*c.suffix) {
            EXPECT_EQ(Read(FileSystem::BackupPath(path)), "old");
        }
        if (c.withContent) {
            EXPECT_EQ(Read(FileSystem::Join(in + ".bad-1", "keep")), "mine");
        }
        // And the next write goes through as usual.
        EXPECT_TRUE(FileSystem::WriteFileAtomic(path, std::string_view("next"), true));
        EXPECT_EQ(Read(FileSystem::BackupPath(path)), "new");
    }
}

} // namespace
