#pragma once
// The splash scene: starts the cloud service, signs in again when needed, puts the local save into
// the database and loads "1.Main" in the background while the bar fills.
#include "engine/Component.h"
#include "engine/Routine.h"

#include <functional>
#include <string>

namespace edgefall {

class FillBar;
class LocalizedText;

class SplashController final : public Component {
  public:
    static constexpr const char* MAIN_SCENE = "1.Main";
    // The loader stops at 0.9 until the scene activates; this turns 0.9 into 1.
    static constexpr float PROGRESS_FACTOR = 1.1111112f;

    FillBar* m_LoadingProgressBar = nullptr; // 0..100; set in the scene
    LocalizedText* m_LoadingText = nullptr;  // set in the scene
    // Run in the frame the save is put into the database, before the main scene exists.
    std::function<void()> m_OnSaveLoaded;

    void Start() override; // before its first frame: begins the whole start-up

    void LoadMainScene(std::function<void(float)> onProgressCallback, std::function<void()> finishCallback);
    void OnProgress(float progress);
    void OnFinish();

    // The bar value for a progress (whole percent, truncated).
    static int BarValue(float progress) { return int(progress * 100.f); }

  private:
    Routine LoadSceneAsyncInternal(std::string name, std::function<void(float)> onProgressCallback,
                                   std::function<void()> finishCallback);
};

} // namespace edgefall
