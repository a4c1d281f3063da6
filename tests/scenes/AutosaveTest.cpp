// A minute of play is the most a crash or a power cut may take: the main scene saves by the
// clock alone, and never while a fade has the field half torn down.
#include "scenes/Scenes.h"

#include "core/EventIds.h"
#include "core/EventManager.h"
#include "data/DatabaseManager.h"
#include "engine/Log.h"
#include "stage/StageController.h"
#include "support/FreshGame.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace edgefall {
namespace {

constexpr int FPS = 60;

class AutosaveTest : public ::testing::Test {
  protected:
    AutosaveTest() {
        testing::ResetGameState();
        scenes::RegisterGameScenes();
    }
    ~AutosaveTest() override { testing::ResetGameState(); }
    testing::World world;
};

TEST_F(AutosaveTest, ThreeMinutesSaveByTheClockOutsideFadesAndAKillLosesAtMostAMinute) {
    namespace fs = std::filesystem;
    auto& db = DatabaseManager::Instance();
    // The process killed at these seconds: its save file is what would be left.
    const int killAt[] = {70, 130};
    const auto killed = [&](int second) {
        return fs::path(world.dataDir() + "-killed-" + std::to_string(second));
    };
    for (int second : killAt) {
        fs::remove_all(killed(second));
        fs::create_directories(killed(second));
    }

    world.Load("1.Main");
    auto* stage = world.scene().FindObjectOfType<StageController>(true);
    ASSERT_NE(stage, nullptr);
    const int level = db.userData().level();

    Log::Capture capture;
    size_t seen = 0;
    int saves = 0, savesInFade = 0, fadeFrames = 0;
    std::vector<BigInteger> goldAt; // the gold at each whole second
    for (int frame = 0; frame < 3 * 60 * FPS; ++frame) {
        if (frame % FPS == 0) {
            // Earnings without kills: a kill's experience could level up, and a level-up saves.
            // The swords stay idle (a fade's end lets them attack again).
            EventManager::Instance().Broadcast(EventId::DISABLE_ATTACK);
            db.userData().gold(db.userData().gold() + 1);
            goldAt.push_back(db.userData().gold());
        }
        // A fade across the first minute's mark holds that autosave back until it is over.
        if (frame == 59 * FPS + FPS / 2) stage->LoadEnemiesAtStageWithFade(stage->currMajorStageIdx(), 0);
        const bool fadingBefore = stage->isFading();
        world.Step();
        const bool fading = fadingBefore && stage->isFading();
        fadeFrames += fading;
        for (; seen < capture.lines().size(); ++seen) {
            if (capture.lines()[seen].text.find("Save Complete") == std::string::npos) continue;
            ++saves;
            savesInFade += fading;
        }
        for (int second : killAt)
            if (frame == second * FPS) fs::copy_file(db.SaveFilePath(), killed(second) / "data.bin");
    }
    ASSERT_GT(fadeFrames, 2 * FPS);          // the fade did run across the mark
    EXPECT_EQ(db.userData().level(), level); // no level-up saved for the clock
    EXPECT_EQ(savesInFade, 1);               // the fade's own save in its dark middle, no other
    EXPECT_GE(saves - savesInFade, 3);

    // What each killed process left is at most a minute behind it.
    for (int second : killAt) {
        SCOPED_TRACE(second);
        db.ResetForTests();
        db.SetSaveFolder(killed(second).string());
        ASSERT_TRUE(db.Load());
        EXPECT_GE(db.userData().gold(), goldAt[second - 60])
            << db.userData().gold().ToString() << " saved, " << goldAt[second - 60].ToString()
            << " a minute before";
        EXPECT_LE(db.userData().gold(), goldAt[second]);
        fs::remove_all(killed(second));
    }
}

} // namespace
} // namespace edgefall
