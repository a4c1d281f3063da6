#pragma once
// The whole game headless, as `--headless --autoplay 6 --seed 1` runs it: a fresh process state
// over an empty data folder, then the splash screen on at fixed 1/60 s steps with the autoplayer
// tapping the field. Shared by the long-run benches.
#include "support/FreshGame.h"

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "scenes/Autoplayer.h"
#include "scenes/Scenes.h"

#include <filesystem>

namespace edgefall::bench {

// An empty data folder and the process as a fresh launch holds it (console quiet).
inline void FreshDataFolder(const std::filesystem::path& dir) {
    std::filesystem::remove_all(dir);
    Application::SetPersistentDataPath(dir.string());
    PlayerPrefs::Unload();
    Application::ResetQuit();
    testing::ResetGameState();
    Log::SetConsoleEnabled(false);
}

// Plays from the splash screen for the seconds of game time; atEnd sees the engine before it
// goes. Returns the autoplayer's taps.
template <class AtEnd> int RunAutoplay(int seconds, AtEnd&& atEnd) {
    Random::Seed(1);
    Engine engine(nullptr);
    scenes::RegisterGameScenes();
    SceneManager::LoadScene(scenes::SPLASH_SCENE);
    scenes::Autoplayer autoplay(6.0);
    constexpr float STEP = 1.f / 60.f;
    for (int frame = 0; frame < seconds * 60; ++frame) {
        autoplay.BeforeStep(STEP);
        engine.Step(STEP);
    }
    atEnd(engine);
    return autoplay.taps();
}

} // namespace edgefall::bench
