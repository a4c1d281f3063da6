/*
 * Runs the start-up from the splash scene to the main scene and checks what it asks of the games
 * service, when it reads the save and what the player finds at the end. The fixture resets the
 * game state and installs a counting service; a test then prepares preferences or a save,
 * registers the scenes, loads the splash and steps until the main scene is active. Preferences and
 * saves must be in place before the splash runs, because the start-up acts on them. Smaller tests
 * cover the camera viewport, the loading spinner and the login buttons on their own.
 */
#include "app/CameraResolution.h"
#include "app/LoadingScript.h"
#include "app/LocalizationManager.h"
#include "app/LocalizedText.h"
#include "app/LoginController.h"
#include "app/SplashController.h"
#include "scenes/MainSceneController.h"
#include "scenes/TutorialController.h"

#include "data/CloudServiceManager.h"
#include "data/DatabaseManager.h"
#include "engine/Camera.h"
#include "engine/FileSystem.h"
#include "engine/FillBar.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "scenes/Scenes.h"
#include "support/FreshGame.h"
#include "support/World.h"
#include "ui/View.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace edgefall {
namespace {

using testing::World;

// Counts what the start-up asks of the games service.
class CountingCloud final : public ICloudService {
  public:
    int initialized = 0, signIns = 0, saves = 0;
    bool silent = true; // sign-ins came with no callbacks
    void Initialize() override { ++initialized; }
    void SignIn(Callback success, Callback failure) override {
        ++signIns;
        // One sign-in with a callback turns this false for good. It is also true when nobody
        // signed in, so it means something just together with the signIns count.
        silent = silent && !success && !failure;
    }
    void SignOut() override {}
    void PostToLeaderBoard(std::string_view, int32_t) override {}
    void ShowLeaderboard() override {}
    void SaveToCloud(std::span<const uint8_t>) override { ++saves; }
    void LoadFromCloud(LoadedCallback, Callback failed) override {
        // There is never a cloud copy here, so a load cannot replace the state that a test has
        // prepared.
        if (failed) failed();
    }
};

// Calls fn in every LateUpdate: after the frame's routines.
class LateProbe final : public Component {
  public:
    std::function<void()> fn;
    void LateUpdate() override {
        if (fn) fn();
    }
};

// A world with a fresh database manager, the counting service and the real localization.
class SceneFlowTest : public ::testing::Test {
  protected:
    SceneFlowTest() {
        testing::ResetGameState();
        // Fixes the language, so the texts do not depend on the machine running the tests.
        Application::SetSystemLanguage(SystemLanguage::English);
        auto cloud = std::make_unique<CountingCloud>();
        m_Cloud = cloud.get();
        CloudServiceManager::Instance().SetService(std::move(cloud));
    }
    ~SceneFlowTest() override {
        CloudServiceManager::Instance().SetService(nullptr);
        testing::ResetGameState();
        Application::ResetSystemLanguage();
        // The rate belongs to the whole process and one test lowers it to 30, so it is put back
        // for the tests that follow.
        Application::SetTargetFrameRate(60);
    }
    bool InScene(const char* name) { return SceneManager::activeScene()->name() == name; }
    // Steps until the named scene is active (at most `frames`).
    bool StepUntil(const char* name, int frames = 600) {
        // The scene is checked before each step, so stepping stops as soon as it is active and a
        // start-up that hangs ends after `frames` steps with false.
        for (int i = 0; i < frames && !InScene(name); ++i)
            world.Step();
        return InScene(name);
    }

    World world;
    CountingCloud* m_Cloud = nullptr;
};

TEST(SplashMathsTest, BarShowsWholePercentTruncated) {
    const struct {
        float progress;
        int bar;
    } cases[] = {{0.f, 0},
                 {0.0099f, 0},
                 {0.5f, 50},
                 {0.999f, 99},
                 {1.f, 100},
                 {0.9f * SplashController::PROGRESS_FACTOR, 100},
                 {0.45f * SplashController::PROGRESS_FACTOR, 50}};
    // The factor stretches the loader's 0.9 to a full bar: 0.45 of progress is half the way and
    // shows 50. Fractions are cut, not rounded, so 0.999 still shows 99 and 100 appears just when
    // loading is done.
    for (const auto& c : cases)
        EXPECT_EQ(SplashController::BarValue(c.progress), c.bar) << c.progress;
    // The loader's ceiling of 0.9 reaches the finish.
    EXPECT_GE(0.9f * SplashController::PROGRESS_FACTOR, 1.f);
}

TEST_F(SceneFlowTest, SplashLoadsTheSaveFirstThenFillsTheBarAndFinishes) {
    // A save from an earlier run at level 7; the store in memory then moves on to level 3.
    auto& db = DatabaseManager::Instance();
    db.userData().level(7);
    ASSERT_TRUE(db.Save());
    db.userData().level(3);
    // Makes the store count as not loaded, so the splash has to read the file. The file says level
    // 7 and memory said 3, which tells a real load from left-over state.
    db.ResetForTests();

    bool mainBuiltAfterLoad = false;
    // The builder runs at the moment the main scene is made, so it records whether the save was
    // already loaded then, not merely by the end of the test.
    SceneManager::Register("1.Main", [&](Scene&) {
        mainBuiltAfterLoad = DatabaseManager::Instance().isAlreadyLoaded() &&
                             DatabaseManager::Instance().userData().level() == 7;
        GameObject::Create("MainMarker");
    });

    GameObject* go = world.Create("Splash");
    // Kept inactive while the components are added and wired, so that the splash does not start
    // with its bar and text still unset.
    go->SetActive(false);
    auto* bar = go->AddComponent<FillBar>();
    auto* text = go->AddComponent<Text>();
    auto* loading = go->AddComponent<LocalizedText>();
    loading->m_Text = text;
    auto* splash = go->AddComponent<SplashController>();
    splash->m_LoadingProgressBar = bar;
    splash->m_LoadingText = loading;
    go->SetActive(true);

    // The splash goes with its scene at the end of the frame that finishes, so a probe on it
    // reads the bar after each frame's routines.
    std::vector<int> bars;
    bool finished = false;
    auto* probe = go->AddComponent<LateProbe>();
    const std::string ready = LocalizationManager::Instance().Text("UI_LOADING_MESSAGE");
    // An empty message would match a blank label at once and make the check for the finish
    // worthless.
    ASSERT_FALSE(ready.empty());
    probe->fn = [&] {
        bars.push_back(bar->value());
        // Remembered once seen, since the label goes away with the splash scene.
        finished = finished || text->text == ready;
    };
    world.Step(); // Start: cloud set-up, load started, save read in the same step
    EXPECT_EQ(m_Cloud->initialized, 1);
    EXPECT_TRUE(db.isAlreadyLoaded());
    // The save is read but the scene has not changed yet: loading the main scene takes further
    // frames, during which the bar fills.
    EXPECT_TRUE(InScene("Test"));
    for (int i = 0; i < 600 && !InScene("1.Main"); ++i) {
        world.Step();
    }
    ASSERT_TRUE(InScene("1.Main"));
    EXPECT_TRUE(mainBuiltAfterLoad);
    ASSERT_FALSE(bars.empty());
    // The bar may stand still between frames but must never go back.
    for (size_t i = 1; i < bars.size(); ++i)
        EXPECT_LE(bars[i - 1], bars[i]);
    EXPECT_EQ(bars.back(), 100);
    EXPECT_TRUE(finished);
    EXPECT_EQ(m_Cloud->signIns, 0); // never signed in: no sign-in attempt
}

TEST_F(SceneFlowTest, FirstLaunchOpensTheTutorialAndShowsTheSignInButton) {
    scenes::RegisterGameScenes();
    // Differs from the 60 expected below, so that value must have been set by the start-up.
    Application::SetTargetFrameRate(30);
    world.Load("0.Splash");
    ASSERT_TRUE(StepUntil("1.Main"));
    // Gives the objects of the new scene time to start before their state is checked.
    world.Step(2);
    // Reaching the main scene must not write a save by itself.
    EXPECT_FALSE(DatabaseManager::Instance().HasSaveFile());
    EXPECT_EQ(Application::targetFrameRate(), 60);
    auto* tutorial = FindObjectOfType<TutorialController>();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_TRUE(tutorial->isShown());
    auto* login = FindObjectOfType<LoginController>();
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(login->m_LoginButtonGO->activeSelf());
    EXPECT_FALSE(login->m_LogoutButtonGO->activeSelf());
    EXPECT_EQ(m_Cloud->signIns, 0);
}

TEST_F(SceneFlowTest, ReturningPlayerSignsInSilentlyAndSkipsTheTutorial) {
    // Both flags are stored before the splash loads: the first leads to the sign-in, the second
    // keeps the tutorial closed.
    PlayerPrefs::SetInt("LOGGED_IN", 1);
    PlayerPrefs::SetInt("ALREADY_WATCH_TUTORIAL", 1);
    scenes::RegisterGameScenes();
    world.Load("0.Splash");
    ASSERT_TRUE(StepUntil("1.Main"));
    world.Step(2);
    // One sign-in for the whole way from splash to main scene, so the two scenes must not both ask
    // for it.
    EXPECT_EQ(m_Cloud->signIns, 1);
    EXPECT_TRUE(m_Cloud->silent);
    EXPECT_FALSE(FindObjectOfType<TutorialController>()->isShown());
    auto* login = FindObjectOfType<LoginController>();
    EXPECT_FALSE(login->m_LoginButtonGO->activeSelf());
    EXPECT_TRUE(login->m_LogoutButtonGO->activeSelf());
}

TEST_F(SceneFlowTest, PauseSavesAndResumeDoesNothing) {
    scenes::RegisterGameScenes();
    world.Load("0.Splash");
    ASSERT_TRUE(StepUntil("1.Main"));
    world.Step(2);
    auto& db = DatabaseManager::Instance();
    // Opened after the start-up, so the single Info line counted below can come just from the
    // pause.
    Log::Capture capture;
    db.userData().level(12);
    Application::Pause(true);
    // Checked with no step in between: the save has to be finished when Pause returns, as the game
    // may get no further frame in the background.
    EXPECT_TRUE(db.HasSaveFile());
    EXPECT_EQ(capture.Count(Log::Level::Info), 1u);
    EXPECT_TRUE(capture.Contains(Log::Level::Info, "*** Save Complete! ***"));
    capture.Clear();
    Application::Pause(false);
    EXPECT_FALSE(capture.Contains(Log::Level::Info, "*** Save Complete! ***"));

    // The save holds what the player had when the game went to the background.
    db.ResetForTests();
    db.Load();
    EXPECT_EQ(db.userData().level(), 12);
}

TEST_F(SceneFlowTest, BackToTheSplashRunsTheStartUpAgainWithoutRereadingTheSave) {
    auto& db = DatabaseManager::Instance();
    ASSERT_TRUE(db.Save());
    db.ResetForTests();
    PlayerPrefs::SetInt("LOGGED_IN", 1);
    scenes::RegisterGameScenes();
    Log::Capture capture;
    world.Load("0.Splash");
    ASSERT_TRUE(StepUntil("1.Main"));
    world.Load("0.Splash");
    // StepUntil returns at once if the main scene is still active, so the Load above must already
    // have switched to the splash.
    ASSERT_TRUE(StepUntil("1.Main"));
    size_t loads = 0;
    // Each matching line adds 1. Two passes through the splash give two service set-ups and two
    // sign-ins but just one read of the save.
    for (const auto& line : capture.lines())
        loads += line.text == "*** Load Complete! ***";
    EXPECT_EQ(loads, 1u);
    EXPECT_EQ(m_Cloud->initialized, 2);
    EXPECT_EQ(m_Cloud->signIns, 2);
}

TEST(CameraResolutionTest, ViewportLetterboxesToPortrait) {
    const RectF full{0.f, 0.f, 1.f, 1.f};
    const struct {
        float w, h;
        RectF expected;
    } cases[] = {
        {1080.f, 1920.f, {0.f, 0.f, 1.f, 1.f}},
        {1080.f, 2340.f, {0.f, 0.0897436f, 1.f, 0.8205128f}},
        {1536.f, 2048.f, {0.125f, 0.f, 0.75f, 1.f}},
        {720.f, 1280.f, {0.f, 0.f, 1.f, 1.f}},
    };
    // The target shape is 9:16. A 1080 x 2340 screen is too tall, so the height shrinks to 1920 /
    // 2340 = 0.8205 and half the rest, 0.0897, goes below. A 1536 x 2048 screen is too wide:
    // 0.5625 / 0.75 = 0.75 of the width is used, with 0.125 on each side.
    for (const auto& c : cases) {
        const RectF r = CameraResolution::ComputeViewport(c.w, c.h, full);
        EXPECT_NEAR(r.x, c.expected.x, 1e-5f) << c.w << "x" << c.h;
        EXPECT_NEAR(r.y, c.expected.y, 1e-5f) << c.w << "x" << c.h;
        EXPECT_NEAR(r.w, c.expected.w, 1e-5f) << c.w << "x" << c.h;
        EXPECT_NEAR(r.h, c.expected.h, 1e-5f) << c.w << "x" << c.h;
    }
    // Only the letterboxed axis changes; the other keeps what the camera had.
    const RectF r = CameraResolution::ComputeViewport(1080.f, 2340.f, {0.2f, 0.5f, 0.6f, 0.1f});
    EXPECT_FLOAT_EQ(r.x, 0.2f);
    EXPECT_FLOAT_EQ(r.w, 0.6f);
}

TEST(CameraResolutionTest, AppliesToItsCameraOnCreation) {
    World world;
    GameObject* go = world.Create("Camera");
    // The viewport is worked out on creation, so the screen size has to be set while the object is
    // inactive. No step is needed after the activation.
    go->SetActive(false);
    auto* camera = go->AddComponent<Camera>();
    go->AddComponent<CameraResolution>()->screenSize = {1536.f, 2048.f};
    go->SetActive(true);
    EXPECT_NEAR(camera->viewport.w, 0.75f, 1e-5f);
    EXPECT_NEAR(camera->viewport.x, 0.125f, 1e-5f);
}

TEST(LoadingScriptTest, TurnsInJumpsEveryStep) {
    World world;
    GameObject* image = world.Create("Image");
    auto* spinner = world.Add<LoadingScript>("Spinner");
    spinner->image = &image->transform();
    spinner->timeStep = 0.25f;
    spinner->oneStepAngle = 30.f;
    world.Step();
    // About 0.2 s is short of the 0.25 s step, so nothing turns yet; at 0.3 s one jump of 30
    // degrees has happened, and at 0.55 s a second one. The angle does not move between jumps.
    world.StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(image->transform().localRotationZ(), 0.f);
    world.StepSeconds(0.1f);
    EXPECT_FLOAT_EQ(image->transform().localRotationZ(), 30.f);
    world.StepSeconds(0.25f);
    EXPECT_FLOAT_EQ(image->transform().localRotationZ(), 60.f);
}

TEST(LoginControllerTest, ButtonsFollowTheSignedInState) {
    World world;
    auto* login = world.Add<LoginController>("Login");
    login->m_LoginButtonGO = world.Create("In");
    login->m_LogoutButtonGO = world.Create("Out");
    // Here the state is passed in directly, while RefreshLoginButton below takes it from the
    // stored LOGGED_IN flag; the stored 0 therefore has to turn both buttons round.
    login->ChangeButtonsToLoginState(true);
    EXPECT_FALSE(login->m_LoginButtonGO->activeSelf());
    EXPECT_TRUE(login->m_LogoutButtonGO->activeSelf());
    PlayerPrefs::SetInt("LOGGED_IN", 0);
    login->RefreshLoginButton();
    EXPECT_TRUE(login->m_LoginButtonGO->activeSelf());
    EXPECT_FALSE(login->m_LogoutButtonGO->activeSelf());
}

} // namespace
} // namespace edgefall
