#pragma once
// The game's two scenes, registered with the SceneManager by name.
#include <string_view>

namespace edgefall {
class Scene;
namespace audio {
class AudioDevice;
}
} // namespace edgefall

namespace edgefall::scenes {

inline constexpr const char* SPLASH_SCENE = "0.Splash";
inline constexpr const char* MAIN_SCENE = "1.Main";

void BuildSplashScene(Scene& scene);
void BuildMainScene(Scene& scene);
// Registers both builders; call once before the first load.
void RegisterGameScenes();

// The sound output the builders hand to the scene's sound player (owned by main; null: silent).
void SetAudioDevice(audio::AudioDevice* device);
audio::AudioDevice* GetAudioDevice();

// A screen "1.Main" opens once it has started: "forge", "armory", "shop", "book", "levelup" or
// "unlock" (for screenshots and tests); empty for none.
void SetScreenAtStart(std::string_view name);
std::string_view ScreenAtStart();

} // namespace edgefall::scenes
