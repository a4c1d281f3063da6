/*
 * Drives the debug panel of the main scene through its button labels and the F12 key, then checks
 * the effect on stage, gold, toast, dungeon result and overlay. Most tests share a fixture that
 * resets the game, loads the scene with or without the panel, and steps the world after a press so
 * the effect can be read. The scale test is plain arithmetic and loads no scene. The last test
 * stands outside the fixture: it saves one frame with the panel and one without, and counts the
 * pixels that differ.
 */
#include "scenes/DebugController.h"

#include "app/LogScript.h"
#include "battle/Enemy.h"
#include "battle/EnemyController.h"
#include "data/CloudServiceManager.h"
#include "data/DatabaseManager.h"
#include "dungeon/MaxDamageDungeonController.h"
#include "dungeon/MaxDamageDungeonResultView.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Overlay.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/gfx/GfxFixture.h"
#include "engine/gfx/SdlRenderer.h"
#include "scenes/Scenes.h"
#include "stage/StageController.h"
#include "support/FreshGame.h"
#include "support/GameRenderer.h"
#include "support/World.h"
#include "ui/Toast.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace edgefall {
namespace {

using testing::World;

// A games service that answers every sign-in at once, one way.
class AnsweringService final : public ICloudService {
  public:
    explicit AnsweringService(bool signInWorks) : m_Works(signInWorks) {}
    void Initialize() override {}
    // Runs the matching callback before returning, so the answer is already in when the pressed
    // button's handler ends and one step later the toast can be read. An empty callback is
    // skipped.
    void SignIn(Callback success, Callback failure) override {
        if (m_Works && success) success();
        if (!m_Works && failure) failure();
    }
    void SignOut() override {}
    void PostToLeaderBoard(std::string_view, int32_t) override {}
    void ShowLeaderboard() override {}
    void SaveToCloud(std::span<const uint8_t>) override {}
    // Reports failure whatever signInWorks says; the loaded callback is never run.
    void LoadFromCloud(LoadedCallback, Callback failed) override {
        if (failed) failed();
    }

  private:
    bool m_Works;
};

// Game state, the panel flag and the cloud service outlive a single test, so they are put back on
// both sides of each one: the constructor resets and registers the scenes that Open loads, the
// destructor clears the flag, drops the service and resets again.
class DebugPanelTest : public ::testing::Test {
  protected:
    DebugPanelTest() {
        testing::ResetGameState();
        scenes::RegisterGameScenes();
    }
    ~DebugPanelTest() override {
        scenes::SetDebugPanelAtStart(false);
        CloudServiceManager::Instance().SetService(nullptr);
        testing::ResetGameState();
    }
    // "1.Main" with the panel asked for, as --debug does, and its battle under way.
    DebugController* Open(bool panelAtStart = true) {
        // Set before Load, because the panel is made with the scene. With false the lookup below
        // finds none and Open returns null, which the F12 test relies on.
        scenes::SetDebugPanelAtStart(panelAtStart);
        world.Load(scenes::MAIN_SCENE);
        world.Step(3);
        return world.scene().FindObjectOfType<DebugController>();
    }
    // Gathers the non-null enemies by address, so two snapshots can be compared. The scene must
    // already hold an EnemyController, as the lookup is dereferenced unchecked.
    std::set<Enemy*> Enemies() {
        std::set<Enemy*> on;
        for (Enemy* e : world.scene().FindObjectOfType<EnemyController>()->enemies())
            if (e) on.insert(e);
        return on;
    }
    // An unknown label fails the ASSERT, which leaves this helper but not the calling test. The
    // step afterwards lets the game act on the press before the caller checks it.
    void Press(DebugController* panel, const char* label) {
        ASSERT_TRUE(panel->Press(label)) << label;
        world.Step();
    }

    // As a member it is built before the constructor body and destroyed after the destructor body,
    // so both resets run while it exists.
    World world;
};

TEST_F(DebugPanelTest, EveryButtonOfEverySectionIsThereInOrder) {
    DebugController* panel = Open();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->m_ShowDebugUI);
    EXPECT_TRUE(Overlay::shown());
    std::vector<std::string> seen;
    // Flattens the panel into one list, with "# " marking a section so it can't be mistaken for a
    // button. A section with an empty label becomes "# ", and one without rows, such as Dungeon,
    // leaves just its heading.
    for (const auto& section : panel->sections()) {
        seen.push_back("# " + section.label);
        for (const auto& row : section.rows)
            for (const auto& action : row)
                seen.push_back(action.label);
    }
    // The labels are also the keys that Press looks up, so they must match letter for letter,
    // "Monor" included. A button added, renamed or moved has to be changed here too.
    const std::vector<std::string> expected{"# Loading Weapon",
                                            "Next Weapon 1",
                                            "Next Weapon 2",
                                            "Next Weapon 3",
                                            "Next Weapon 4",
                                            "Next Weapon 5",
                                            "Next Weapon 6",
                                            "# Loading Stage",
                                            "Prev Major Stage",
                                            "Next Major Stage",
                                            "Prev Monor Stage",
                                            "Next Monor Stage",
                                            "# ",
                                            "Start Fever Mode",
                                            "Kill Current Enemy",
                                            "# User Data",
                                            "Add Gold 592876",
                                            "Use Gold 34654",
                                            "Add Ruby 262",
                                            "Use Ruby 85",
                                            "Buy Gold1",
                                            "Buy Gold2",
                                            "# Item",
                                            "Drop Item",
                                            "# Book",
                                            "Unlock All Sword",
                                            "Unlock All Enemies",
                                            "Load Next Enemy",
                                            "Save Enemy Data",
                                            "Restore Enemy Data",
                                            "# Cloud",
                                            "Login",
                                            "Logout",
                                            "Post to leaderboard",
                                            "Show leaderboard",
                                            "Save Data to Cloud",
                                            "Load Data from Cloud",
                                            "# Dungeon",
                                            "# Max Damage",
                                            "Show Result"};
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(panel->Press("Next Weapon 7"));
}

TEST_F(DebugPanelTest, EachButtonPressedOnceOnTheMainScene) {
    DebugController* panel = Open();
    ASSERT_NE(panel, nullptr);
    // The labels are copied out first, so no loop is walking the panel's own sections while the
    // buttons act.
    std::vector<std::string> labels;
    for (const auto& section : panel->sections())
        for (const auto& row : section.rows)
            for (const auto& action : row)
                labels.push_back(action.label);
    Log::Capture capture;
    for (const std::string& label : labels) {
        ASSERT_TRUE(panel->Press(label)) << label;
        // Half a second for each of the 31 buttons is 15.5 seconds of play, and the 5 seconds
        // after the loop let late effects finish before the log is checked.
        world.StepSeconds(0.5f);
    }
    world.StepSeconds(5.f);
    EXPECT_TRUE(capture.Contains(Log::Level::Info, "Save Data to Cloud"));
    EXPECT_TRUE(capture.Contains(Log::Level::Info, "Load Data from Cloud"));
    EXPECT_FALSE(capture.Contains(Log::Level::Warning, "is not set")) << "a reference the scene left unset";
    // The game plays on.
    ASSERT_NE(world.scene().FindObjectOfType<StageController>(), nullptr);
    EXPECT_FALSE(Enemies().empty());
}

TEST_F(DebugPanelTest, StageStepsStopAtTheirEndsAndReloadTheField) {
    auto& user = DatabaseManager::Instance().userData();
    // Both indices are set before the scene loads, so the stage starts at its lower end and the
    // first "Prev" press has nowhere to go.
    user.majorStageIdx(0);
    user.minorStageIdx(0);
    DebugController* panel = Open();
    auto* stage = world.scene().FindObjectOfType<StageController>();
    ASSERT_NE(stage, nullptr);

    const std::set<Enemy*> before = Enemies();
    ASSERT_FALSE(before.empty());
    // The index stays at 0, yet the press still reloads the field, which the fresh set of enemies
    // shows.
    Press(panel, "Prev Major Stage");
    EXPECT_EQ(stage->currMajorStageIdx(), 0);
    const std::set<Enemy*> after = Enemies();
    EXPECT_FALSE(after.empty()) << "reloaded";
    // Only addresses are compared; the pointers in the earlier set are not followed, since their
    // enemies may be gone.
    for (Enemy* e : after)
        EXPECT_EQ(before.count(e), 0u) << "the field is loaded afresh";

    Press(panel, "Prev Monor Stage");
    EXPECT_EQ(stage->currMinorStageIdx(), 0);
    // Twelve presses from 0 overrun the end on purpose: nine of them reach index 9 and the last
    // three leave it there.
    for (int i = 0; i < 12; ++i)
        Press(panel, "Next Monor Stage");
    EXPECT_EQ(stage->currMinorStageIdx(), 9);
    EXPECT_FALSE(Enemies().empty());
    Press(panel, "Prev Monor Stage");
    EXPECT_EQ(stage->currMinorStageIdx(), 8);

    Press(panel, "Next Major Stage");
    EXPECT_EQ(stage->currMajorStageIdx(), 1);
}

TEST_F(DebugPanelTest, AddGoldAddsItsWholeAmount) {
    DebugController* panel = Open();
    auto& user = DatabaseManager::Instance().userData();
    // Checking the difference keeps the test independent of the starting gold. It is exact, so
    // gold earned from the battle during these steps would break it.
    const BigInteger before = user.gold();
    Press(panel, "Add Gold 592876");
    EXPECT_EQ(user.gold() - before, BigInteger(593412352152876LL));
    // Nothing listens to spending through the bus.
    Press(panel, "Use Gold 34654");
    // The same total as before the press: "Use Gold" leaves the gold unchanged.
    EXPECT_EQ(user.gold() - before, BigInteger(593412352152876LL));
}

TEST_F(DebugPanelTest, LoginToastsTheServicesAnswer) {
    DebugController* panel = Open();
    const struct {
        bool works;
        const char* toast;
    } cases[] = {{true, "로그인 성공!"}, {false, "로그인 실패..."}};
    for (const auto& c : cases) {
        // The manager takes ownership, and each round replaces the service of the one before. In
        // the second round the toast must change from the success text to the failure text, so a
        // stale message would be caught.
        CloudServiceManager::Instance().SetService(std::make_unique<AnsweringService>(c.works));
        Press(panel, "Login");
        ASSERT_NE(Toast::Instance(), nullptr);
        EXPECT_EQ(Toast::Instance()->message(), c.toast);
    }
}

TEST_F(DebugPanelTest, ShowResultOpensTheMaxDamageResult) {
    DebugController* panel = Open();
    auto* result = world.scene().FindObjectOfType<MaxDamageDungeonResultView>(true);
    ASSERT_NE(result, nullptr);
    EXPECT_NE(panel->m_MaxDamageDungeonController, nullptr);
    EXPECT_FALSE(result->isShown());
    Press(panel, "Show Result");
    EXPECT_TRUE(result->isShown());
}

TEST_F(DebugPanelTest, F12MakesThePanelThenHidesAndShowsIt) {
    // The ASSERT also proves that the panel found after the key press was made by F12 and not by
    // the scene.
    ASSERT_EQ(Open(false), nullptr) << "not made unless asked for";
    EXPECT_FALSE(Overlay::shown());
    Input::KeyDown(Key::F12);
    world.Step();
    DebugController* panel = world.scene().FindObjectOfType<DebugController>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->m_ShowDebugUI);
    EXPECT_TRUE(Overlay::shown());
    EXPECT_NE(panel->m_LogScript, nullptr);
    Input::KeyDown(Key::F12);
    world.Step();
    EXPECT_FALSE(panel->m_ShowDebugUI);
    EXPECT_FALSE(Overlay::shown()) << "hidden: no overlay frame at all";
    Input::KeyDown(Key::F12);
    world.Step();
    EXPECT_TRUE(Overlay::shown());
}

TEST_F(DebugPanelTest, PanelScaleIsWholeStepsAndNeverZero) {
    // The expected values fit the smaller of w / 720 and h / 1280, rounded down but not below 1.
    // So 1080 x 1920 gives 1.5 and becomes 1, 600 x 1067 gives about 0.83 and is raised to 1, and
    // 1440 x 1280 takes 1 from its height, not 2 from its width.
    const struct {
        float w, h, scale;
    } cases[] = {
        {600.f, 1067.f, 1.f}, // low quality: narrower than the reference
        {540.f, 960.f, 1.f},   {1080.f, 1920.f, 1.f}, {1440.f, 2560.f, 2.f},
        {2160.f, 3840.f, 3.f}, {1440.f, 1280.f, 1.f}, // the smaller step of the two
    };
    for (const auto& c : cases)
        EXPECT_EQ(DebugController::PanelScale(c.w, c.h), c.scale) << c.w << " x " << c.h;
}

// The real panel over the real scene, on the offscreen canvas a screenshot saves: the frame
// with it differs from the one without it where it lies, and hardly anywhere else.
TEST(DebugPanelPicture, ShownOnTheSavedFrame) {
    auto renderer = testing::OffscreenGameRenderer();
    if (!renderer) GTEST_SKIP() << "no SDL renderer here";
    testing::ResetGameState();
    scenes::RegisterGameScenes();
    scenes::SetDebugPanelAtStart(true);
    {
        // The inner block destroys the world before the flag and the game state are reset, and
        // before the renderer it was given.
        World world(renderer.get());
        // Set before the load, so the first-launch tutorial does not open over the scene in the
        // pictures.
        PlayerPrefs::SetInt("ALREADY_WATCH_TUTORIAL", 1);
        world.Load(scenes::MAIN_SCENE);
        world.Step(3);
        auto* panel = world.scene().FindObjectOfType<DebugController>();
        ASSERT_NE(panel, nullptr);
        Time::SetTimeScale(0.f); // the battle holds still between the two pictures
        world.Step(2);
        const auto dir = std::filesystem::path(::testing::TempDir());
        // The process id keeps test processes running at the same time from overwriting each
        // other's pictures.
        const std::string with =
            (dir / ("edgefall_debug_with-" + std::to_string(::getpid()) + ".png")).string();
        const std::string without =
            (dir / ("edgefall_debug_without-" + std::to_string(::getpid()) + ".png")).string();
        ASSERT_TRUE(renderer->SavePng(with));
        // Hiding the panel takes effect in the next drawn frame, hence the step before the second
        // picture is saved.
        panel->m_ShowDebugUI = false;
        world.Step(1);
        ASSERT_TRUE(renderer->SavePng(without));
        Time::SetTimeScale(1.f);
        gfx::testing::Frame a(with), b(without);
        ASSERT_TRUE(a.ok() && b.ok());
        int inside = 0, outside = 0;
        for (int y = 0; y < a.h(); ++y)
            for (int x = 0; x < a.w(); ++x) {
                // Pixels that differ by no more than the tolerance of 4 count as equal, so slight
                // colour differences are not taken for the panel.
                if (gfx::testing::Near(a.At(x, y), b.At(x, y), 4)) continue;
                // The panel at the top left, the console below it.
                if (x < 460 && y < 760)
                    ++inside;
                else if (y < 760)
                    ++outside;
            }
        // Pixels from row 760 down are in neither count. The second limit grows with the first:
        // with 40,001 changed pixels inside, at most 1,999 may change outside.
        EXPECT_GT(inside, 40000);
        EXPECT_LT(outside, inside / 20);
        std::filesystem::remove(with);
        std::filesystem::remove(without);
    }
    scenes::SetDebugPanelAtStart(false);
    testing::ResetGameState();
}

} // namespace
} // namespace edgefall
