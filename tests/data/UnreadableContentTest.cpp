// A store that lacks an authored table must never be saved over the player's save and backup.
#include "Fixture.h"

#include "engine/Resources.h"

#include <fstream>
#include <iterator>

namespace edgefall::testing {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class UnreadableContentTest : public DataTest {
  protected:
    void TearDown() override {
        Resources::SetContentRoot({});
        DataTest::TearDown(); // reloads the real content
    }

    // A good save and a good backup on disk, from the authored content.
    void SaveTwice() {
        db().ResetForTests();
        db().SetSaveFolder(dir);
        ASSERT_TRUE(store().unreadableTables().empty());
        db().Load();
        ASSERT_TRUE(db().Save());
        ASSERT_TRUE(db().Save());
        main = ReadAll(db().SaveFilePath());
        backup = ReadAll(FileSystem::BackupPath(db().SaveFilePath()));
        ASSERT_FALSE(main.empty());
        ASSERT_FALSE(backup.empty());
    }

    // A copy of the authored content with one table broken by `breakIt`, made the content root.
    void UseBrokenCopy(const std::string& table, void (*breakIt)(const fs::path&)) {
        const fs::path copy = fs::path(dir) / "content";
        fs::copy(Resources::ContentRoot(), copy, fs::copy_options::recursive);
        breakIt(copy / "tables" / (table + ".json"));
        Resources::SetContentRoot(copy.string());
    }

    std::string main, backup;
};

TEST_F(UnreadableContentTest, ALostTableStopsLoadAndSaveAndLeavesBothFilesAsTheyWere) {
    struct Case {
        const char* label;
        const char* table;
        void (*breakIt)(const fs::path&);
    };
    const Case cases[] = {
        {"missing", "Sword", [](const fs::path& p) { fs::remove(p); }},
        {"empty", "User", [](const fs::path& p) { std::ofstream(p, std::ios::trunc); }},
        {"not JSON", "Stage",
         [](const fs::path& p) { std::ofstream(p, std::ios::trunc) << "{\"rows\": [tru"; }},
        {"no rows", "Armory",
         [](const fs::path& p) { std::ofstream(p, std::ios::trunc) << "{\"table\": \"Armory\"}"; }},
        {"a folder", "Forge",
         [](const fs::path& p) {
             fs::remove(p);
             fs::create_directory(p);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Resources::SetContentRoot({});
        fs::remove_all(fs::path(dir) / "content");
        SaveTwice();
        UseBrokenCopy(c.table, c.breakIt);
        // Two runs in a row: the second would have emptied the backup too.
        for (int run = 0; run < 2; ++run) {
            db().ResetForTests();
            db().SetSaveFolder(dir);
            ASSERT_EQ(store().unreadableTables(), std::vector<std::string>{c.table});
            EXPECT_FALSE(db().Load());
            EXPECT_FALSE(db().Save());
            EXPECT_NE(db().SaveProblem().find(c.table), std::string::npos) << db().SaveProblem();
        }
        EXPECT_EQ(ReadAll(db().SaveFilePath()), main);
        EXPECT_EQ(ReadAll(FileSystem::BackupPath(db().SaveFilePath())), backup);
        for (const auto& e : fs::directory_iterator(dir))
            EXPECT_EQ(e.path().string().find(".bad-"), std::string::npos) << e.path();
    }
}

// The fixture tables leave some tables out on purpose: not given is empty, not unreadable.
TEST_F(UnreadableContentTest, TablesLeftOutOfAFixtureAreNotUnreadable) {
    EXPECT_TRUE(store().unreadableTables().empty());
    EXPECT_TRUE(db().Save());
}

} // namespace
} // namespace edgefall::testing
