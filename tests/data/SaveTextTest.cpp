/*
 * Checks the text form of a save and its import. Encode turns a state block into one line made of
 * a versioned prefix, base64 and a checksum of eight hex digits; Decode reverses it, or returns
 * nothing and gives a reason. A decoded block then goes either into a save file through
 * ImportIntoFile or into the running game through LoadImported, and both first put the existing
 * game aside under a numbered name.
 */
#include "data/SaveText.h"
#include "Fixture.h"

using namespace edgefall;
using namespace edgefall::testing;

namespace {

class SaveTextTest : public DataTest {
  protected:
    // Returns a block, but also leaves the live store at this level and gold. The last call
    // therefore decides what the running game is, and the tests order their calls by that.
    std::vector<uint8_t> Block(int level, const char* gold) {
        E_User u = E_User::GetEntity(0);
        u.f_level(level);
        u.f_gold(gold);
        return store().SaveState();
    }
};

TEST_F(SaveTextTest, RoundTripGivesTheSameBlockOnOneLine) {
    const std::vector<uint8_t> block = Block(3, "12345");
    const std::string line = SaveText::Encode(block);
    EXPECT_TRUE(line.starts_with("EDGEFALL1:"));
    EXPECT_EQ(line.find_first_of("\r\n "), std::string::npos);
    std::string error;
    const auto back = SaveText::Decode(line, &error);
    ASSERT_TRUE(back.has_value()) << error;
    EXPECT_EQ(*back, block);
}

// A paste brings spaces, tabs and line breaks, anywhere, including inside the base64.
TEST_F(SaveTextTest, WhitespaceAndLineBreaksAreTolerated) {
    const std::vector<uint8_t> block = Block(2, "7");
    const std::string line = SaveText::Encode(block);
    std::string wrapped = "  \r\n\t";
    // 17 is odd, so i is even and odd in turn and both kinds of line break are used. It is also no
    // multiple of 4, so breaks fall inside base64 groups: the first comes after the 10 prefix
    // characters and 7 of the body.
    for (size_t i = 0; i < line.size(); i += 17)
        wrapped += line.substr(i, 17) + (i % 2 ? "\r\n" : "\n ");
    wrapped += "\n\n";
    const auto back = SaveText::Decode(wrapped);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, block);
}

TEST_F(SaveTextTest, EveryCorruptionIsRefusedWithAReason) {
    const std::string line = SaveText::Encode(Block(2, "99"));
    const size_t body = SaveText::PREFIX.size();
    // Puts 'A' at the position, or 'B' where an 'A' stood, so the text always differs yet stays
    // within the base64 alphabet. A change in the body must therefore be caught by more than a
    // test for foreign characters.
    auto changed = [&](size_t at) {
        std::string s = line;
        s[at] = s[at] == 'A' ? 'B' : 'A';
        return s;
    };
    // A block that is good base64 with a matching checksum but no save inside.
    const std::vector<uint8_t> junk = {'n', 'o', 't', ' ', 'a', ' ', 's', 'a', 'v', 'e'};
    struct Case {
        const char* name;
        std::string text;
    };
    // Each row spoils one property of a good line, so that no single check in Decode can account
    // for all the refusals.
    const Case cases[] = {
        {"empty", ""},
        {"only whitespace", " \n\t "},
        {"a character changed at the start of the base64", changed(body)},
        {"a character changed in the middle", changed(body + (line.size() - body) / 2)},
        {"a checksum digit changed", changed(line.size() - 1)},
        {"cut in the middle", line.substr(0, line.size() / 2)},
        {"cut before the checksum", line.substr(0, line.rfind(':'))},
        {"last character cut", line.substr(0, line.size() - 1)},
        {"wrong version", "EDGEFALL2:" + line.substr(body)},
        {"no prefix", line.substr(body)},
        {"not base64", "EDGEFALL1:!!!!****:00000000"},
        {"checksum not hex", line.substr(0, line.size() - 8) + "XYZXYZXY"},
        {"a well-formed line of no save", SaveText::Encode(junk)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh for each case; a reason left by the one before would satisfy the check below.
        std::string error;
        EXPECT_FALSE(SaveText::Decode(c.text, &error).has_value());
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    // Everything after the prefix is intact, so the version is the only thing to complain about.
    SaveText::Decode("EDGEFALL2:" + line.substr(body), &error);
    EXPECT_NE(error.find("EDGEFALL2"), std::string::npos) << error; // names the version it got
}

TEST_F(SaveTextTest, ImportIntoFileKeepsTheSaveBeforeIt) {
    const std::string path = db().SaveFilePath();
    // All three blocks are made up front, as ImportIntoFile works on the bytes and path it is
    // given.
    const std::vector<uint8_t> first = Block(1, "1"), second = Block(2, "2"), third = Block(3, "3");
    std::string kept, error;
    // No save yet: nothing to keep.
    ASSERT_TRUE(SaveText::ImportIntoFile(path, first, &kept, &error)) << error;
    EXPECT_TRUE(kept.empty());
    ASSERT_TRUE(SaveText::ImportIntoFile(path, second, &kept, &error)) << error;
    EXPECT_EQ(kept, path + ".before-import-1");
    ASSERT_TRUE(SaveText::ImportIntoFile(path, third, &kept, &error)) << error;
    EXPECT_EQ(kept, path + ".before-import-2");
    // The numbers rise with each import, so an earlier kept save is not overwritten: after three
    // imports, number 1 holds the first block, number 2 the second, and the save file the third.
    EXPECT_EQ(*FileSystem::ReadWholeFile(path + ".before-import-1"), first);
    EXPECT_EQ(*FileSystem::ReadWholeFile(path + ".before-import-2"), second);
    EXPECT_EQ(*FileSystem::ReadWholeFile(path), third);
}

// The running game: the block goes into the store, the records follow it, the game before is kept.
TEST_F(SaveTextTest, LoadImportedReplacesTheRunningGameAndKeepsItAside) {
    const std::vector<uint8_t> imported = Block(3, "500");
    // Made after the imported block on purpose: this leaves level 1 and gold 42 in the store as
    // the game being replaced.
    const std::vector<uint8_t> before = Block(1, "42");
    EXPECT_EQ(db().userData().gold().ToString(), "42"); // the record is built from the game before
    const auto line = SaveText::Encode(imported);
    const auto block = SaveText::Decode(line);
    ASSERT_TRUE(block.has_value());
    std::string error;
    ASSERT_TRUE(db().LoadImported(*block, &error)) << error;
    EXPECT_EQ(E_User::GetEntity(0).f_level(), 3);
    EXPECT_EQ(db().userData().gold().ToString(), "500"); // rebuilt, not the stale record
    const auto kept = FileSystem::ReadWholeFile(db().SaveFilePath() + ".before-import-1");
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(*kept, before);
}

TEST_F(SaveTextTest, LoadImportedRefusesABadBlockAndChangesNothing) {
    const std::vector<uint8_t> before = Block(2, "8");
    std::vector<uint8_t> bad = Block(3, "9");
    // XOR with a nonzero value is sure to change the byte, while the length stays right.
    bad[bad.size() / 2] ^= 0x5A;
    // Called for its effect on the store only: building the bad block left level 3 and gold 9
    // there, and the comparison below needs the earlier game back.
    Block(2, "8");
    std::string error;
    EXPECT_FALSE(db().LoadImported(bad, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(store().SaveState(), before);
    // The block is checked before anything is put aside, so a refusal leaves no file behind
    // either.
    EXPECT_FALSE(FileSystem::Exists(db().SaveFilePath() + ".before-import-1"));
}

} // namespace
