#include "Fixture.h"
#include "data/CloudServiceManager.h"
#include "data/SaveSummary.h"

#include <functional>

using namespace edgefall;
using namespace edgefall::testing;

namespace {

// Hands out a fixed block as the cloud copy and keeps the blocks saved to it.
class FixedCloud final : public ICloudService {
  public:
    explicit FixedCloud(std::vector<uint8_t> block, std::vector<std::vector<uint8_t>>& saved)
        : m_Block(std::move(block)), m_Saved(saved) {}
    void Initialize() override {}
    void SignIn(Callback, Callback) override {}
    void SignOut() override {}
    void PostToLeaderBoard(std::string_view, int32_t) override {}
    void ShowLeaderboard() override {}
    void SaveToCloud(std::span<const uint8_t> b) override { m_Saved.emplace_back(b.begin(), b.end()); }
    void LoadFromCloud(LoadedCallback success, Callback) override { success(m_Block); }

  private:
    std::vector<uint8_t> m_Block;
    std::vector<std::vector<uint8_t>>& m_Saved;
};

struct Player {
    int level = 1, major = 0, minor = 0, maxMajor = 0;
    const char* gold = "100";
    double playTime = 600;
    void Apply() const {
        E_User u = E_User::GetEntity(0);
        u.f_level(level);
        u.f_majorStageIdx(major);
        u.f_minorStageIdx(minor);
        u.f_maxMajorStageIdx(maxMajor);
        u.f_gold(gold);
        u.f_playTime(playTime);
    }
};

class CloudChoice : public DataTest {
  protected:
    // The cloud holds `cloud`, this computer plays `local`; LoadFromCloud runs with a chooser that
    // records the question and answers `keepCloud`.
    void Run(const Player& local, const Player& cloud, bool keepCloud, bool withChooser = true) {
        cloud.Apply();
        const std::vector<uint8_t> block = store().SaveState();
        local.Apply();
        CloudServiceManager::Instance().SetService(std::make_unique<FixedCloud>(block, saved));
        if (withChooser) {
            db().SetCloudChooser([this, keepCloud](const SaveSummary& l, const SaveSummary& c,
                                                   std::function<void(bool)> answer) {
                ++asked;
                askedLocal = l;
                askedCloud = c;
                answer(keepCloud);
            });
        } else {
            db().SetCloudChooser(nullptr);
        }
        db().LoadFromCloud([this] { ++loaded; }, [this] { ++failed; });
    }
    void TearDown() override {
        db().SetCloudChooser(nullptr);
        CloudServiceManager::Instance().SetService(nullptr);
        DataTest::TearDown();
    }
    std::string Gold() { return E_User::GetEntity(0).f_gold(); }
    bool KeptAside() { return FileSystem::Exists(db().SaveFilePath() + ".before-cloud-1"); }

    std::vector<std::vector<uint8_t>> saved;
    int asked = 0, loaded = 0, failed = 0;
    SaveSummary askedLocal, askedCloud;
};

// The player is asked exactly when this computer has progress the cloud copy lacks; otherwise
// the cloud copy replaces the game as before, kept aside first.
TEST_F(CloudChoice, AskedOnlyWhenThisComputerIsAhead) {
    struct Case {
        const char* name;
        Player local, cloud;
        bool asks;
    };
    const Case cases[] = {
        {"further stage reached", {.major = 1, .maxMajor = 1}, {}, true},
        {"higher level", {.level = 3}, {}, true},
        {"later wave of the same stage", {.minor = 1}, {}, true},
        {"level up, stage behind", {.level = 3}, {.major = 1, .maxMajor = 1}, true},
        // Played on here well past the cloud copy, with nothing else to show for it yet.
        {"more game time", {.playTime = 700}, {.playTime = 600}, true},
        {"more game time, stage behind", {.playTime = 2000}, {.major = 1, .maxMajor = 1}, true},
        // The same game a few saves apart is not two games.
        {"a few seconds more game time", {.playTime = 650}, {.playTime = 600}, false},
        {"equal", {}, {}, false},
        {"only more gold", {.gold = "999999"}, {}, false},
        {"behind", {}, {.level = 3, .major = 1, .maxMajor = 1}, false},
        {"behind in game time", {.playTime = 600}, {.playTime = 5000}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        asked = loaded = failed = 0;
        Run(c.local, c.cloud, /*keepCloud=*/true);
        EXPECT_EQ(asked, c.asks ? 1 : 0);
        EXPECT_EQ(loaded, 1); // the chooser said keep the cloud's; unasked, it loads anyway
        EXPECT_TRUE(KeptAside());
        EXPECT_EQ(Gold(), c.cloud.gold);
    }
}

TEST_F(CloudChoice, KeepingTheCloudCopyReplacesTheGameAndKeepsItAside) {
    Run({.level = 3, .gold = "777"}, {.gold = "5"}, /*keepCloud=*/true);
    EXPECT_EQ(askedLocal.level, 3);
    EXPECT_EQ(askedLocal.gold, "777");
    EXPECT_EQ(askedCloud.level, 1);
    EXPECT_EQ(askedCloud.gold, "5");
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(Gold(), "5");
    EXPECT_EQ(E_User::GetEntity(0).f_level(), 1);
    ASSERT_TRUE(KeptAside());
    const auto kept = FileSystem::ReadFile(db().SaveFilePath() + ".before-cloud-1");
    const auto summary = SummarizeSave(store(), kept.bytes);
    ASSERT_TRUE(summary.has_value());
    EXPECT_EQ(summary->level, 3);
    EXPECT_EQ(summary->gold, "777");
}

TEST_F(CloudChoice, KeepingThisComputersGameLeavesItAndSendsItToTheCloud) {
    Run({.level = 3, .gold = "777"}, {.gold = "5"}, /*keepCloud=*/false);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(Gold(), "777");
    EXPECT_FALSE(KeptAside());
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(SummarizeSave(store(), saved[0])->level, 3);
    // The cloud copy turned down is kept here: ours is about to go over it.
    const auto declined = FileSystem::ReadFile(db().SaveFilePath() + ".cloud-1");
    ASSERT_TRUE(declined.ok());
    EXPECT_EQ(SummarizeSave(store(), declined.bytes)->gold, "5");
}

// No window to ask through: a game that is ahead is never replaced.
TEST_F(CloudChoice, WithNobodyToAskTheGameThatIsAheadStays) {
    Log::Capture cap;
    Run({.level = 3, .gold = "777"}, {.gold = "5"}, true, /*withChooser=*/false);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(Gold(), "777");
    EXPECT_FALSE(KeptAside());
    EXPECT_TRUE(cap.Contains(Log::Level::Warning, "nobody is there to choose"));
}

TEST_F(CloudChoice, TheSummaryCarriesTheGameTimeAndWhenItWasSaved) {
    Player{.level = 4, .playTime = 11520.5}.Apply();
    E_User::GetEntity(0).f_savedAt(86400000.0 + 13 * 3600000.0 + 5 * 60000.0);
    const auto s = SummarizeSave(store(), store().SaveState());
    ASSERT_TRUE(s.has_value());
    EXPECT_DOUBLE_EQ(s->playTime, 11520.5);
    EXPECT_DOUBLE_EQ(s->savedAtMs, 86400000.0 + 13 * 3600000.0 + 5 * 60000.0);
    // A stamp reads as the local clock it was taken from, whatever the zone.
    EXPECT_EQ(SavedAtText(s->savedAtMs), "2015-01-02 13:05");
    EXPECT_EQ(SavedAtText(0), "");

    // A save made before either was kept reads them as 0, never as junk.
    const auto old = FileSystem::ReadFile(std::string(EDGEFALL_SOURCE_DIR) +
                                          "/tests/cli/fixtures/save-from-before-statistics.bin");
    ASSERT_TRUE(old.ok());
    const auto before = SummarizeSave(store(), old.bytes);
    ASSERT_TRUE(before.has_value());
    EXPECT_EQ(before->level, 3);
    EXPECT_EQ(before->playTime, 0);
    EXPECT_EQ(before->savedAtMs, 0);
}

TEST(SaveSummaryRead, ABlockThatIsNotASaveHasNoSummary) {
    std::string why;
    const std::vector<uint8_t> junk{1, 2, 3};
    EXPECT_FALSE(SummarizeSave(GameDatabase::Instance(), junk, &why).has_value());
    EXPECT_FALSE(why.empty());
}

} // namespace
