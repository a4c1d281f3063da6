/*
 * Runs the start-up chain up to the main scene. Start passes two callbacks to LoadMainScene, which
 * checks the login and starts a coroutine that begins the load, fills the database and then polls
 * the load once a frame. Progress comes back through OnProgress to the bar, and the end through
 * OnFinish to the text.
 */
#include "app/SplashController.h"

#include "app/LocalizedText.h"
#include "app/LoginController.h"
#include "data/CloudServiceManager.h"
#include "data/DatabaseManager.h"
#include "engine/FillBar.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"

#include <memory>

namespace edgefall {

void SplashController::Start() {
    CloudServiceManager::Instance().Initialize();
    LoadMainScene([this](float p) { OnProgress(p); }, [this] { OnFinish(); });
}

void SplashController::LoadMainScene(std::function<void(float)> onProgressCallback,
                                     std::function<void()> finishCallback) {
    LoginController::CheckLogin();
    StartCoroutine(
        LoadSceneAsyncInternal(MAIN_SCENE, std::move(onProgressCallback), std::move(finishCallback)));
}

// The parameters are taken by value so that the coroutine frame keeps its own copies across the
// waits, after the caller has returned.
Routine SplashController::LoadSceneAsyncInternal(std::string name,
                                                 std::function<void(float)> onProgressCallback,
                                                 std::function<void()> finishCallback) {
    std::shared_ptr<AsyncOperation> operation = SceneManager::LoadSceneAsync(name);
    // In the same step as the load starts, and before any object of the new scene exists: the
    // main scene's creation steps read the player's state.
    DatabaseManager::Instance().Load();
    if (m_OnSaveLoaded) m_OnSaveLoaded();
    if (!operation) co_return; // unknown scene: SceneManager has logged it
    // A load that is already complete ends here, with neither callback run.
    if (operation->isDone()) co_return;
    co_await WaitForFrame();
    float lastProgress = 0.f;
    for (;;) {
        // A loader progress of 0.45 becomes about 0.5, which the bar shows as 50.
        lastProgress = operation->progress() * PROGRESS_FACTOR;
        if (onProgressCallback) onProgressCallback(lastProgress);
        // The finish callback runs before activation is allowed and can run again on later frames
        // until the operation is done, so it must bear repeats.
        if (lastProgress >= 1.f) {
            if (finishCallback) finishCallback();
            operation->allowSceneActivation = true;
        }
        if (operation->isDone()) co_return;
        co_await WaitForFrame();
    }
}

void SplashController::OnProgress(float progress) {
    if (m_LoadingProgressBar) m_LoadingProgressBar->SetValue(BarValue(progress));
}

void SplashController::OnFinish() {
    if (m_LoadingText) m_LoadingText->SetTextWithKey("UI_LOADING_MESSAGE");
}

} // namespace edgefall
