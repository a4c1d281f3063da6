#include "scenes/CloudChoiceWindow.h"

#include "data/CloudServiceManager.h"
#include "data/DatabaseManager.h"
#include "data/GameDatabase.h"
#include "data/UserData.h"
#include "engine/Button.h"
#include "engine/FileSystem.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Text.h"
#include "scenes/Scenes.h"
#include "support/FreshGame.h"
#include "support/QuietRenderer.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <optional>

namespace edgefall {
namespace {

// Hands out the block it holds as the cloud copy; keeps what is saved to it.
class HeldCloud final : public ICloudService {
  public:
    std::vector<uint8_t> copy;
    int saves = 0;
    void Initialize() override {}
    void SignIn(Callback, Callback) override {}
    void SignOut() override {}
    void PostToLeaderBoard(std::string_view, int32_t) override {}
    void ShowLeaderboard() override {}
    void SaveToCloud(std::span<const uint8_t>) override { ++saves; }
    void LoadFromCloud(LoadedCallback success, Callback) override { success(copy); }
};

class CloudChoiceWindowTest : public ::testing::Test {
  protected:
    CloudChoiceWindowTest() {
        testing::ResetGameState();
        PlayerPrefs::SetInt("ALREADY_WATCH_TUTORIAL", 1);
        auto cloud = std::make_unique<HeldCloud>();
        m_Cloud = cloud.get();
        CloudServiceManager::Instance().SetService(std::move(cloud));
        scenes::RegisterGameScenes();
    }
    ~CloudChoiceWindowTest() override {
        world.reset();
        CloudServiceManager::Instance().SetService(nullptr);
        testing::ResetGameState();
    }
    // The cloud holds the game at level 2; this computer plays level 9 of it.
    void Start(bool drawn = true) {
        world.emplace(drawn ? &renderer : nullptr);
        DatabaseManager::Instance().SetSaveFolder({}); // this world's own folder, not an earlier test's
        world->Load("1.Main");
        world->Step(2);
        window = world->scene().FindObjectOfType<CloudChoiceWindowController>(true);
        ASSERT_NE(window, nullptr);
        DatabaseManager& db = DatabaseManager::Instance();
        db.userData().level(2);
        m_Cloud->copy = GameDatabase::Instance().SaveState();
        db.userData().level(9);
        db.LoadFromCloud([this] { ++loaded; }, [this] { ++failed; });
        world->Step();
    }
    // The quiet renderer measures nothing, so the press goes to the button itself.
    void Press(Button* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->gameObject().activeInHierarchy());
        button->onClick.Invoke();
        world->Step();
    }
    std::string KeptAside() { return DatabaseManager::Instance().SaveFilePath() + ".before-cloud-1"; }

    testing::QuietRenderer renderer; // a window the player could answer in
    std::optional<testing::World> world;
    HeldCloud* m_Cloud = nullptr;
    CloudChoiceWindowController* window = nullptr;
    int loaded = 0, failed = 0;
};

TEST_F(CloudChoiceWindowTest, AGameAheadWaitsForThePlayerAndTheCloudCopyWinsOnlyWhenChosen) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(window->isOpen());
    EXPECT_NE(window->m_Local->text.find("9"), std::string::npos) << window->m_Local->text;
    EXPECT_NE(window->m_Cloud->text.find("2"), std::string::npos) << window->m_Cloud->text;
    EXPECT_EQ(DatabaseManager::Instance().userData().level(), 9) << "nothing replaced while asking";
    EXPECT_EQ(loaded + failed, 0);
    Press(window->m_KeepCloud);
    EXPECT_FALSE(window->isOpen());
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(DatabaseManager::Instance().userData().level(), 2);
    EXPECT_TRUE(FileSystem::Exists(KeptAside()));
}

TEST_F(CloudChoiceWindowTest, KeepingThisComputersGameLeavesItAndSavesItToTheCloud) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(window->isOpen());
    Press(window->m_KeepLocal);
    EXPECT_FALSE(window->isOpen());
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(DatabaseManager::Instance().userData().level(), 9);
    EXPECT_FALSE(FileSystem::Exists(KeptAside()));
    EXPECT_EQ(m_Cloud->saves, 1);
}

// The cloud copy changed again while the window was open: nothing is answered for the player, and
// the answer given covers both questions, the newest copy winning when the cloud's is kept.
TEST_F(CloudChoiceWindowTest, AQuestionStillOpenWaitsForThePlayersAnswer) {
    ASSERT_NO_FATAL_FAILURE(Start());
    DatabaseManager& db = DatabaseManager::Instance();
    db.userData().level(3);
    m_Cloud->copy = GameDatabase::Instance().SaveState();
    db.userData().level(9);
    db.LoadFromCloud([this] { ++loaded; }, [this] { ++failed; });
    world->Step();
    EXPECT_TRUE(window->isOpen());
    EXPECT_EQ(loaded + failed, 0) << "the first question was answered for the player";
    EXPECT_EQ(m_Cloud->saves, 0) << "this computer's game went over a cloud copy nobody chose to lose";
    Press(window->m_KeepCloud);
    EXPECT_EQ(loaded, 2);
    EXPECT_EQ(db.userData().level(), 3);
    const auto first = FileSystem::ReadFile(KeptAside());
    ASSERT_TRUE(first.ok());
    EXPECT_EQ(SummarizeSave(GameDatabase::Instance(), first.bytes)->level, 9);
}

TEST_F(CloudChoiceWindowTest, EachGameShowsItsGameTimeAndWhenItWasSaved) {
    DatabaseManager& db = DatabaseManager::Instance();
    auto summary = [&] {
        return *SummarizeSave(GameDatabase::Instance(), GameDatabase::Instance().SaveState());
    };
    ASSERT_NO_FATAL_FAILURE(Start());
    db.userData().playTime(3 * 3600 + 12 * 60 + 59);
    db.userData().savedAt(86400000.0 + 13 * 3600000.0 + 5 * 60000.0);
    const SaveSummary local = summary();
    db.userData().playTime(45 * 60);
    db.userData().savedAt(0); // from before saves kept their time, and no server to date it
    const SaveSummary cloud = summary();
    window->Ask(local, cloud, [](bool) {});
    EXPECT_NE(window->m_Local->text.find("Played 3 h 12 min"), std::string::npos) << window->m_Local->text;
    EXPECT_NE(window->m_Local->text.find("Saved 2015-01-02 13:05"), std::string::npos)
        << window->m_Local->text;
    EXPECT_NE(window->m_Cloud->text.find("Played 45 min"), std::string::npos) << window->m_Cloud->text;
    EXPECT_NE(window->m_Cloud->text.find("Saved -"), std::string::npos) << window->m_Cloud->text;
    EXPECT_EQ(CloudChoiceWindowController::PlayTimeText(59.9), "59 s");
    EXPECT_EQ(CloudChoiceWindowController::PlayTimeText(3600), "1 h 0 min");
}

// Nothing drawn, nobody to ask: the game that is ahead stays and nothing waits on an answer.
TEST_F(CloudChoiceWindowTest, HeadlessTheGameThatIsAheadStays) {
    ASSERT_NO_FATAL_FAILURE(Start(/*drawn=*/false));
    EXPECT_FALSE(window->isOpen());
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(DatabaseManager::Instance().userData().level(), 9);
    EXPECT_FALSE(FileSystem::Exists(KeptAside()));
}

} // namespace
} // namespace edgefall
