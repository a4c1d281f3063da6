/*
 * Checks how player settings live on disk by writing them through PlayerPrefs, damaging or
 * removing the files directly, and reading the values back. Setting a value saves at once and
 * turns the previous file into the backup, while Unload drops the values in memory, so the next
 * access reads the disk again. Most tests therefore follow one path: save, unload, tamper, read,
 * then look at the values, the log and the copies kept with a .bad-N suffix. Tampering has to come
 * after the unload and before the next read, or memory would answer instead of the file.
 */
#include "support/World.h"

#include "engine/FileSystem.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace edgefall {
namespace {

using testing::WorldTest;

// Binary mode keeps the bytes exact, so contents can be compared and indexed by position. A file
// that cannot be opened gives an empty string.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Replaces the whole file. The temporary stream is closed at the end of the statement, so the
// bytes are on disk before the next call reads them. It creates no directories.
void Spit(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

class PlayerPrefsTest : public WorldTest {
  protected:
    // Injected faults are shared static state, so one left armed would fail a file operation in a
    // later test.
    void TearDown() override { FileSystem::Faults::Clear(); }
    std::string file() const { return PlayerPrefs::FilePath(); }
    std::string bak() const { return FileSystem::BackupPath(file()); }
    // Two saves, so the backup holds the first and the file the second.
    void SaveTwoGenerations() {
        PlayerPrefs::SetInt("BGM_ON", 1);
        PlayerPrefs::SetString("LANGUAGE", "KOREAN");
        // Leaves nothing in memory, so a test can change either file and have its next read load
        // the change.
        PlayerPrefs::Unload();
    }
};

TEST_F(PlayerPrefsTest, ValuesSurviveAReloadWithTheirTypes) {
    EXPECT_FALSE(PlayerPrefs::HasKey("LOGGED_IN"));
    // An absent key gives the caller's default, here 7.
    EXPECT_EQ(PlayerPrefs::GetInt("LOGGED_IN", 7), 7);
    PlayerPrefs::SetInt("LOGGED_IN", 1);
    PlayerPrefs::SetFloat("VOLUME", 0.25f);
    PlayerPrefs::SetString("LANGUAGE", "KOREAN");
    // Without this the reads below would be answered from memory and prove nothing about the file.
    PlayerPrefs::Unload();
    EXPECT_EQ(PlayerPrefs::GetInt("LOGGED_IN"), 1);
    // 0.25 is exact in binary, so comparing for equality is sound.
    EXPECT_EQ(PlayerPrefs::GetFloat("VOLUME"), 0.25f);
    EXPECT_EQ(PlayerPrefs::GetString("LANGUAGE"), "KOREAN");
    EXPECT_EQ(PlayerPrefs::GetInt("LANGUAGE", -1), -1) << "a key read as another type gives the default";
    PlayerPrefs::DeleteKey("LOGGED_IN");
    PlayerPrefs::Unload();
    EXPECT_FALSE(PlayerPrefs::HasKey("LOGGED_IN"));
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Unload();
    EXPECT_FALSE(PlayerPrefs::HasKey("LANGUAGE"));
}

TEST_F(PlayerPrefsTest, BadFilesFallBackToTheBackupAndAreKeptAside) {
    // None of these carries a checksum, and a file without one is still accepted when well formed,
    // so each must be refused for its syntax, its shape or its values. The last number, 1e39, is
    // valid JSON but above the largest float, about 3.4e38.
    const std::string cases[] = {"", "{\"format\":\"edgefall-settings\",", "not json at all", "[1,2,3]",
                                 "{\"values\":{}}",
                                 "{\"format\":\"edgefall-settings\",\"version\":1,\"values\":{\"A\":{"
                                 "\"type\":\"int\",\"value\":\"x\"}}}",
                                 // Members of the wrong type; a float no float can hold (it
                                 // would be written as null and refused at the next start).
                                 "{\"format\":7,\"version\":1,\"values\":{}}",
                                 "{\"format\":\"edgefall-settings\",\"version\":1,\"values\":{\"V\":{"
                                 "\"type\":\"float\",\"value\":1e39}}}"};
    int n = 0;
    for (const std::string& bad : cases) {
        SCOPED_TRACE(bad);
        SaveTwoGenerations(); // backup: BGM_ON only; file: both
        Spit(file(), bad);
        Log::Capture log;
        EXPECT_EQ(PlayerPrefs::GetInt("BGM_ON"), 1);
        EXPECT_FALSE(PlayerPrefs::HasKey("LANGUAGE")) << "the backup is one change older";
        EXPECT_TRUE(log.Contains(Log::Level::Error, "settings.json"));
        ++n;
        // Kept copies are numbered upward and not overwritten: the third bad file lands in .bad-3
        // beside the first two.
        EXPECT_EQ(Slurp(file() + ".bad-" + std::to_string(n)), bad) << "the bad file is kept";
        PlayerPrefs::Unload();
        EXPECT_EQ(PlayerPrefs::GetInt("BGM_ON"), 1) << "the restored settings are back in place";
        PlayerPrefs::DeleteAll();
        PlayerPrefs::Unload();
        std::filesystem::remove(bak());
    }
}

TEST_F(PlayerPrefsTest, BadFileAndBadBackupGiveDefaultsWithoutCrashing) {
    SaveTwoGenerations();
    Spit(file(), "garbage");
    Spit(bak(), "{\"also\":\"foreign\"}");
    Log::Capture log;
    EXPECT_EQ(PlayerPrefs::GetInt("BGM_ON", 5), 5);
    // At least one error for the file and one for its backup.
    EXPECT_GE(log.Count(Log::Level::Error), 2u);
    EXPECT_EQ(Slurp(file() + ".bad-1"), "garbage");
    PlayerPrefs::SetInt("SFX_ON", 0); // a fresh file replaces nothing that was kept
    PlayerPrefs::Unload();
    EXPECT_EQ(PlayerPrefs::GetInt("SFX_ON", 1), 0);
    EXPECT_EQ(Slurp(file() + ".bad-1"), "garbage");
}

// A missing file counts as a first run only when there is no backup either; with one, it is an
// error and the backup is loaded.
TEST_F(PlayerPrefsTest, MissingFileWithABackupUsesTheBackup) {
    SaveTwoGenerations();
    std::filesystem::remove(file());
    Log::Capture log;
    EXPECT_EQ(PlayerPrefs::GetInt("BGM_ON"), 1);
    EXPECT_TRUE(log.Contains(Log::Level::Error, "missing"));
}

TEST_F(PlayerPrefsTest, FirstRunIsQuiet) {
    Log::Capture log;
    EXPECT_EQ(PlayerPrefs::GetInt("ALREADY_WATCH_TUTORIAL"), 0);
    EXPECT_EQ(log.Count(Log::Level::Error), 0u);
}

TEST_F(PlayerPrefsTest, FailedWriteIsReportedAndKeepsTheLastGoodFile) {
    PlayerPrefs::SetInt("VIBRATION", 1);
    const std::string good = Slurp(file());
    // The three stages at which a save can fail. Whichever it is, the file on disk must keep its
    // old bytes.
    for (auto op :
         {FileSystem::Faults::Op::Open, FileSystem::Faults::Op::Write, FileSystem::Faults::Op::Rename}) {
        FileSystem::Faults::Clear();
        FileSystem::Faults::FailNth(op, 1);
        Log::Capture log;
        // The new value stays in memory although its save fails, so the three rounds count 1 to 2,
        // 3 and 4, and the final save writes 4.
        PlayerPrefs::SetInt("VIBRATION", PlayerPrefs::GetInt("VIBRATION") + 1);
        EXPECT_TRUE(log.Contains(Log::Level::Error, "PlayerPrefs: saving")) << int(op);
        EXPECT_EQ(Slurp(file()), good) << int(op);
    }
    FileSystem::Faults::Clear();
    EXPECT_TRUE(PlayerPrefs::Save()) << "the next save goes through with the newest values";
    PlayerPrefs::Unload();
    EXPECT_EQ(PlayerPrefs::GetInt("VIBRATION"), 4);
}

// The values a settings file of a played game holds, taken through the public interface.
struct Snapshot {
    std::string language;
    int bgm, sfx, loggedIn, tutorial;
    float volume;
    // Compares member by member, floats exactly, so a stored volume must come back as the very
    // same float.
    bool operator==(const Snapshot&) const = default;
    // Lets a failed comparison print both snapshots readably.
    friend std::ostream& operator<<(std::ostream& os, const Snapshot& v) {
        return os << v.language << " bgm " << v.bgm << " sfx " << v.sfx << " login " << v.loggedIn
                  << " tutorial " << v.tutorial << " volume " << v.volume;
    }
};

// The defaults are values the tests never store, so a lost key differs from a stored 0. The four
// ints follow the member order, and the compiler would not notice two of them swapped.
Snapshot Take() {
    return {PlayerPrefs::HasKey("LANGUAGE") ? PlayerPrefs::GetString("LANGUAGE") : "<none>",
            PlayerPrefs::GetInt("BGM_ON", -1),
            PlayerPrefs::GetInt("SFX_ON", -1),
            PlayerPrefs::GetInt("LOGGED_IN", -1),
            PlayerPrefs::GetInt("ALREADY_WATCH_TUTORIAL", -1),
            PlayerPrefs::GetFloat("VOLUME", -1.f)};
}

TEST_F(PlayerPrefsTest, NoSingleBitFlipLoadsAChangedValue) {
    PlayerPrefs::SetString("LANGUAGE", "ENGLISH");
    PlayerPrefs::SetInt("BGM_ON", 1);
    PlayerPrefs::SetInt("SFX_ON", 0);
    PlayerPrefs::SetFloat("VOLUME", 0.3f);
    PlayerPrefs::SetInt("LOGGED_IN", 1);
    PlayerPrefs::SetInt("ALREADY_WATCH_TUTORIAL", 1);
    const Snapshot older = Take(); // what the backup holds after the next change
    // Only the language differs between the two generations, so it alone tells which file was
    // loaded: ENGLISH from the backup, KOREAN from the file.
    PlayerPrefs::SetString("LANGUAGE", "KOREAN");
    const Snapshot good = Take();
    PlayerPrefs::Unload();
    const std::string goodFile = Slurp(file());
    const std::string goodBak = Slurp(bak());
    ASSERT_NE(goodFile, goodBak);

    int asWas = 0, refused = 0;
    for (size_t at = 0; at < goodFile.size(); ++at) {
        // Even bytes get bits 0, 2, 4 and 6 flipped, odd bytes bits 1, 3, 5 and 7.
        for (int bit = int(at % 2); bit < 8; bit += 2) { // half the bits, every position covered
            std::string flipped = goodFile;
            flipped[at] = char(flipped[at] ^ (1 << bit));
            Spit(file(), flipped);
            // Every round starts from the same pair of files, whatever the recovery in the last
            // one wrote.
            Spit(bak(), goodBak);
            // Frees the number, so that this round's refused file is again kept as .bad-1.
            std::filesystem::remove(file() + ".bad-1");
            PlayerPrefs::Unload();
            Log::Capture log;
            const Snapshot got = Take();
            // Some flips may leave every value intact; those count as read correctly and need no
            // backup.
            if (got == good) {
                ++asWas;
                continue;
            }
            ++refused;
            SCOPED_TRACE("byte " + std::to_string(at) + " bit " + std::to_string(bit));
            ASSERT_EQ(got, older) << "a changed file either reads as it was or gives way to the backup";
            EXPECT_TRUE(log.Contains(Log::Level::Error, "settings.json"));
            EXPECT_EQ(Slurp(file() + ".bad-1"), flipped) << "the refused file is kept aside";
        }
    }
    // Also guards the loop itself: if the flipped files were never really loaded, every round
    // would count as unchanged.
    EXPECT_GT(refused, asWas) << "nearly every flip breaks the JSON or the checksum";
}

TEST_F(PlayerPrefsTest, AFileWithoutAChecksumFromBeforeLoadsAndIsThenProtected) {
    // Nothing has been saved yet in this test, so the directory may not exist, and the stream
    // would not create it.
    std::filesystem::create_directories(std::filesystem::path(file()).parent_path());
    const std::string legacy = R"({"format":"edgefall-settings","version":1,"values":{)"
                               R"("LANGUAGE":{"type":"string","value":"KOREAN"},)"
                               R"("BGM_ON":{"type":"int","value":0}}})";
    Spit(file(), legacy);
    Log::Capture log;
    EXPECT_EQ(PlayerPrefs::GetString("LANGUAGE"), "KOREAN");
    EXPECT_EQ(PlayerPrefs::GetInt("BGM_ON", 1), 0);
    EXPECT_EQ(log.Count(Log::Level::Error), 0u);
    // No value has been set so far: loading the old file is enough to back it up and write a new
    // one with a checksum.
    EXPECT_EQ(Slurp(bak()), legacy) << "the older file is kept as the backup";
    PlayerPrefs::Unload();
    std::string rewritten = Slurp(file());
    ASSERT_NE(rewritten.find("\"checksum\""), std::string::npos);
    // The rewritten file is now checked: a changed value no longer slips through.
    const auto at = rewritten.find("KOREAN");
    ASSERT_NE(at, std::string::npos);
    // JOREAN is still valid JSON and a valid string of the same length, so only the checksum can
    // give the change away.
    rewritten[at] = 'J';
    Spit(file(), rewritten);
    EXPECT_EQ(PlayerPrefs::GetString("LANGUAGE"), "KOREAN") << "refused, the backup is used";
    EXPECT_TRUE(log.Contains(Log::Level::Error, "checksum"));
}

TEST_F(PlayerPrefsTest, AFileThatCannotBeReadIsLeftInPlaceAndNotSavedOver) {
    SaveTwoGenerations();
    const std::string before = Slurp(file());
    for (auto op : {FileSystem::Faults::Op::Open, FileSystem::Faults::Op::Read}) {
        SCOPED_TRACE(int(op));
        PlayerPrefs::Unload();
        FileSystem::Faults::Clear();
        // Armed after the unload, so the first operation counted is the load of the main file; the
        // backup is read after it and succeeds.
        FileSystem::Faults::FailNth(op, 1);
        Log::Capture log;
        EXPECT_EQ(PlayerPrefs::GetInt("BGM_ON"), 1) << "the backup's values are used meanwhile";
        // The fault is spent by now, yet saving stays refused: the file could not be read, so its
        // contents are unknown and must not be replaced.
        EXPECT_FALSE(PlayerPrefs::Save());
        PlayerPrefs::SetInt("SFX_ON", 0);
        EXPECT_EQ(Slurp(file()), before);
        // Unreadable is not the same as bad, so the file is not moved aside.
        EXPECT_FALSE(std::filesystem::exists(file() + ".bad-1"));
        EXPECT_TRUE(log.Contains(Log::Level::Error, "cannot be read"));
    }
}

TEST_F(PlayerPrefsTest, ABadBackupIsKeptAsideBeforeItIsReplaced) {
    SaveTwoGenerations();
    Spit(bak(), "garbage");
    Log::Capture log;
    EXPECT_EQ(PlayerPrefs::GetString("LANGUAGE"), "KOREAN");
    // This save would turn the current file into the backup, so the garbage there is first moved
    // to its own .bad-1.
    PlayerPrefs::SetInt("SFX_ON", 0);
    EXPECT_EQ(Slurp(bak() + ".bad-1"), "garbage");
    EXPECT_TRUE(log.Contains(Log::Level::Error, "settings.json.bak"));
    PlayerPrefs::Unload();
    std::filesystem::remove(file());
    EXPECT_EQ(PlayerPrefs::GetString("LANGUAGE"), "KOREAN") << "the new backup is the last good file";
}

} // namespace
} // namespace edgefall
