// "0.Splash": logo, loading bar and text, spinner, and the controller that runs the start-up.
#include "app/CameraResolution.h"
#include "app/LoadingScript.h"
#include "app/LocalizedText.h"
#include "app/SplashController.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/FillBar.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/SceneManager.h"
#include "engine/Text.h"
#include "scenes/SceneBuild.h"
#include "scenes/Scenes.h"
#include "scenes/TimeAway.h"

namespace edgefall::scenes {
namespace {
constexpr Color BACKGROUND{24, 22, 34, 255};
constexpr Color BAR_BACK{52, 48, 70, 255};
constexpr Color BAR_FILL{246, 196, 74, 255};
constexpr Color TEXT{236, 232, 245, 255};
constexpr Color LABEL{150, 144, 178, 255};
} // namespace

// The controller comes last because it is handed the bar and the text built before it.
void BuildSplashScene(Scene&) {
    GameObject* cameraGo = GameObject::Create("Main Camera");
    cameraGo->SetTag("MainCamera");
    auto* camera = cameraGo->AddComponent<Camera>();
    camera->backgroundColor = BACKGROUND;
    cameraGo->AddComponent<CameraResolution>();

    GameObject* canvasGo = GameObject::Create("Canvas");
    canvasGo->AddComponent<Canvas>();
    Transform* canvas = &canvasGo->transform();

    MakeImage("Logo", canvas, {360.f, 520.f}, {640.f, 320.f}, "ui/logo");

    FillBar* bar = MakeFillBar("LoadingBar", canvas, {360.f, 1010.f}, {520.f, 36.f}, BAR_BACK, BAR_FILL, 100);

    Text* loadingText = MakeText("LoadingText", canvas, {360.f, 1075.f}, {640.f, 56.f}, "", 34.f, TEXT);
    // The controller below receives this component rather than the bare Text, so the loading line
    // stays tied to a localization key.
    auto* localized = loadingText->gameObject().AddComponent<LocalizedText>();
    localized->m_LocalizationKey = "UI_LOADING";
    localized->m_Text = loadingText;

    Image* spinner = MakeImage("Spinner", canvas, {360.f, 1160.f}, {56.f, 56.f}, "ui/settings", LABEL);
    auto* spin = spinner->gameObject().AddComponent<LoadingScript>();
    // The component turns the transform it is given, here that of its own object.
    spin->image = &spinner->transform();
    spin->timeStep = 0.08f;
    // A full turn takes 360 / 30 = 12 steps, which at a time step of 0.08 adds up to 0.96.
    spin->oneStepAngle = 30.f;

    auto* controller = GameObject::Create("SplashController")->AddComponent<SplashController>();
    controller->m_LoadingProgressBar = bar;
    controller->m_LoadingText = localized;
    // Only stored here; it runs when the controller calls it. It captures nothing, so it cannot
    // outlive anything it refers to.
    controller->m_OnSaveLoaded = [] { TimeAway::Instance().Begin(); };
}

namespace {
// Null until SetAudioDevice is called. The pointer is borrowed: nothing here deletes it, so the
// owner must keep the device alive or set null before destroying it.
audio::AudioDevice* g_AudioDevice = nullptr;
}

void SetAudioDevice(audio::AudioDevice* device) {
    g_AudioDevice = device;
}
// Callers must be ready for null, both before a device is set and after it is cleared.
audio::AudioDevice* GetAudioDevice() {
    return g_AudioDevice;
}

// Hands over the builder functions without running them, so this has to come before the first load
// of either scene.
void RegisterGameScenes() {
    SceneManager::Register(SPLASH_SCENE, BuildSplashScene);
    SceneManager::Register(MAIN_SCENE, BuildMainScene);
}

} // namespace edgefall::scenes
