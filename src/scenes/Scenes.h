#pragma once
// The game's two scenes, registered with the SceneManager by name.
namespace edgefall {
class Scene;
}

namespace edgefall::scenes {

inline constexpr const char* SPLASH_SCENE = "0.Splash";
inline constexpr const char* MAIN_SCENE = "1.Main";

void BuildSplashScene(Scene& scene);
void BuildMainScene(Scene& scene);
// Registers both builders; call once before the first load.
void RegisterGameScenes();

} // namespace edgefall::scenes
