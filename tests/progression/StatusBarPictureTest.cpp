// The main scene's status bar drawn offscreen: the experience bar under it shows how far the
// player is into the level. Set EDGEFALL_SHOT to a .png path to keep the frame for a look.
#include "data/DatabaseManager.h"
#include "engine/Resources.h"
#include "engine/gfx/GfxFixture.h"
#include "engine/gfx/SdlRenderer.h"
#include "scenes/MainSceneRefs.h"
#include "scenes/Scenes.h"
#include "support/FreshGame.h"
#include "support/GameRenderer.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace edgefall::testing {
namespace {

constexpr Color EXP_FILL{120, 210, 110, 255};

TEST(StatusBarPicture, ExperienceBarIsFilledAsFarAsTheLevelHasGone) {
    auto renderer = testing::OffscreenGameRenderer();
    if (!renderer) GTEST_SKIP() << "no SDL renderer here";
    ResetGameState();
    scenes::RegisterGameScenes();
    World world(renderer.get());
    // A returning player: the tutorial a first launch opens would dim the bar.
    PlayerPrefs::SetInt("ALREADY_WATCH_TUTORIAL", 1);

    // Level 3, 40 % of the way to level 4.
    auto& db = DatabaseManager::Instance();
    const int begin = db.FindTotalExpForLevel(3);
    const int span = db.FindTotalExpForLevel(4) - begin;
    ASSERT_GT(span, 10);
    db.userData().level(3);
    db.userData().exp(begin + span * 4 / 10);
    world.Load(scenes::MAIN_SCENE);
    world.Step(3);

    const std::string path = (std::filesystem::path(::testing::TempDir()) /
                              ("edgefall_status_bar-" + std::to_string(::getpid()) + ".png"))
                                 .string();
    ASSERT_TRUE(renderer->SavePng(path));
    if (const char* shot = std::getenv("EDGEFALL_SHOT")) renderer->SavePng(shot);
    gfx::testing::Frame frame(path);
    ASSERT_TRUE(frame.ok());
    ASSERT_EQ(frame.w(), gfx::CANVAS_WIDTH);

    // The bar runs across the canvas just above the field; sample its middle row.
    const int y = int(scenes::STATUS_BAR_HEIGHT) - 5;
    const int left = 20, right = gfx::CANVAS_WIDTH - 20;
    const int filledEnd = left + (right - left) * 4 / 10;
    for (int x : {left + 10, (left + filledEnd) / 2, filledEnd - 10})
        EXPECT_TRUE(gfx::testing::Near(frame.At(x, y), EXP_FILL, 12)) << "filled at x = " << x;
    for (int x : {filledEnd + 10, (filledEnd + right) / 2, right - 10})
        EXPECT_FALSE(gfx::testing::Near(frame.At(x, y), EXP_FILL, 40)) << "empty at x = " << x;
    std::filesystem::remove(path);
    ResetGameState();
}

} // namespace
} // namespace edgefall::testing
