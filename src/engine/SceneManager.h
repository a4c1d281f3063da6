#pragma once
// Scenes by name, each built by a registered function. A load replaces the active scene at the
// end of the frame (at once when called outside a frame); the old scene's objects get OnDestroy,
// then every Awake of the new scene runs, then (next start phase) every Start.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace edgefall {

class Scene;

// Progress of a background load: rises over several frames to 0.9 while the scene is built,
// then 1 with isDone once it has replaced the active scene.
class AsyncOperation final {
  public:
    float progress() const { return m_Progress; }
    bool isDone() const { return m_Done; }
    // While false the load stops at 0.9 and does not activate.
    bool allowSceneActivation = true;

  private:
    friend class SceneManager;
    float m_Progress = 0.f;
    bool m_Done = false;
};

class SceneManager final {
  public:
    using Builder = std::function<void(Scene&)>;

    // Replaces an earlier builder of the same name.
    static void Register(std::string name, Builder builder);
    static bool HasScene(std::string_view name);

    // Unknown names log an error and change nothing.
    static void LoadScene(std::string_view name);
    // Null (and an error line) for an unknown name.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);

    static Scene* activeScene();

    // Engine use: builds steps of a background load and switches scenes (end of frame).
    static void ProcessEndOfFrame();
    // Engine use: frees the active scene and any load in progress.
    static void UnloadAll();
    static bool inFrame();
    static void SetInFrame(bool inFrame);
};

} // namespace edgefall
