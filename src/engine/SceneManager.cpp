/*
 * Keeps the registered scene builders and the one active scene, and switches scenes at once or at
 * the end of a frame. A load requested inside a frame is stored and run by ProcessEndOfFrame. A
 * background load also advances there, one step per call: it counts up progress, builds its scene,
 * then waits until activation is allowed. Either way the new scene is fully built before the old
 * one is freed, and its objects wake last.
 */
#include "engine/SceneManager.h"

#include "engine/Lifecycle.h"
#include "engine/Log.h"
#include "engine/Scene.h"

#include <exception>
#include <map>
#include <optional>

namespace edgefall {
namespace {

// Frames a background load takes before the scene is built; progress shows each of them.
constexpr int ASYNC_PREPARE_STEPS = 3;
constexpr float ASYNC_READY_PROGRESS = 0.9f;

struct AsyncLoad {
    std::string name;
    std::shared_ptr<AsyncOperation> op;
    int step = 0;
    std::unique_ptr<Scene> scene; // built, waiting for activation
    std::vector<ObjectId> awake;
};

struct State {
    // The transparent comparator lets HasScene search by string_view without building a string.
    std::map<std::string, SceneManager::Builder, std::less<>> builders;
    std::unique_ptr<Scene> active;
    std::optional<std::string> pendingLoad;
    std::optional<AsyncLoad> async;
    bool inFrame = false;
};

State& state() {
    static State s;
    return s;
}

std::unique_ptr<Scene> BuildScene(const std::string& name, std::vector<ObjectId>& awake) {
    auto scene = std::make_unique<Scene>(name);
    auto& builder = state().builders[name];
    detail::Lifecycle::BeginBuild(scene.get());
    try {
        if (builder) builder(*scene);
    } catch (const std::exception& e) {
        Log::Error("SceneManager: building \"" + name + "\" failed: " + e.what());
    }
    // Handed back rather than woken here, since a background scene may wait several frames before
    // it is activated.
    awake = detail::Lifecycle::EndBuild();
    return scene;
}

// The old scene goes (OnDestroy) while it is still the active one, then the new one wakes.
void Activate(std::unique_ptr<Scene> next, const std::vector<ObjectId>& awake) {
    auto& s = state();
    if (s.active) detail::Lifecycle::FreeScene(*s.active);
    s.active = std::move(next);
    detail::Lifecycle::AwakeAll(awake);
}

void SwitchNow(const std::string& name) {
    std::vector<ObjectId> awake;
    auto scene = BuildScene(name, awake);
    Activate(std::move(scene), awake);
}

} // namespace

Scene* Scene::active() {
    return state().active.get();
}

void SceneManager::Register(std::string name, Builder builder) {
    state().builders[std::move(name)] = std::move(builder);
}

bool SceneManager::HasScene(std::string_view name) {
    return state().builders.find(name) != state().builders.end();
}

void SceneManager::LoadScene(std::string_view name) {
    if (!HasScene(name)) {
        Log::Error("SceneManager::LoadScene: no scene named \"" + std::string(name) + "\"");
        return;
    }
    auto& s = state();
    if (s.async) {
        Log::Warning("SceneManager::LoadScene: drops the background load of \"" + s.async->name + "\"");
        s.async.reset();
    }
    if (!s.inFrame) {
        SwitchNow(std::string(name));
        return;
    }
    // The running frame still works on the active scene, so the switch waits; a second request in
    // the same frame overwrites the first.
    s.pendingLoad = std::string(name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    if (!HasScene(name)) {
        Log::Error("SceneManager::LoadSceneAsync: no scene named \"" + std::string(name) + "\"");
        return nullptr;
    }
    auto& s = state();
    if (s.async)
        Log::Warning("SceneManager::LoadSceneAsync: replaces the background load of \"" + s.async->name +
                     "\"");
    s.async.reset();
    s.async.emplace();
    s.async->name = std::string(name);
    s.async->op = std::make_shared<AsyncOperation>();
    return s.async->op;
}

Scene* SceneManager::activeScene() {
    return state().active.get();
}

void SceneManager::ProcessEndOfFrame() {
    auto& s = state();
    // A plain load goes first; a background load started after it stays in place and does not
    // advance on this call.
    if (s.pendingLoad) {
        // Copied and cleared before the switch, so a request made by a hook during it is not lost.
        const std::string name = *s.pendingLoad;
        s.pendingLoad.reset();
        SwitchNow(name);
        return;
    }
    if (!s.async) return;
    AsyncLoad& load = *s.async;
    ++load.step;
    if (load.step <= ASYNC_PREPARE_STEPS) {
        // The first three calls report 0.225, 0.45 and 0.675; the fourth builds the scene and
        // reports 0.9, so activation comes on the fifth at the earliest.
        load.op->m_Progress = ASYNC_READY_PROGRESS * float(load.step) / float(ASYNC_PREPARE_STEPS + 1);
        return;
    }
    if (!load.scene) {
        load.scene = BuildScene(load.name, load.awake);
        load.op->m_Progress = ASYNC_READY_PROGRESS;
        return;
    }
    if (!load.op->allowSceneActivation) return;
    // Moved out and cleared first: a hook run by Activate may start another background load, which
    // would replace the slot this reference points into.
    AsyncLoad done = std::move(load);
    s.async.reset();
    Activate(std::move(done.scene), done.awake);
    done.op->m_Progress = 1.f;
    done.op->m_Done = true;
}

void SceneManager::UnloadAll() {
    auto& s = state();
    s.pendingLoad.reset();
    s.async.reset();
    if (s.active) detail::Lifecycle::FreeScene(*s.active); // hooks run while it is still active
    s.active.reset();
}

bool SceneManager::inFrame() {
    return state().inFrame;
}
void SceneManager::SetInFrame(bool inFrame) {
    state().inFrame = inFrame;
}

} // namespace edgefall
