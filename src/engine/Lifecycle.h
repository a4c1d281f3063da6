#pragma once
// Engine-private: the life of components and objects (build batches, hooks, frame phases,
// deferred destruction). Not for game code.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Prefab.h"

#include <cstdint>
#include <vector>

namespace edgefall {

class Scene;
class GameObject;

namespace detail {

struct HookList;

struct Lifecycle {
    // Construction batches: while one is open, Awake of new components waits for its end.
    static void BeginBuild(Scene* target);
    // Closes the batch; at the outermost level returns the components waiting for Awake.
    static std::vector<ObjectId> EndBuild();
    static bool building();
    static Scene* buildTarget();
    static void AwakeAll(const std::vector<ObjectId>& ids);

    static void TryAwake(Component& c);
    static void Enable(Component& c);  // OnEnable (+ queued for Start)
    static void Disable(Component& c); // OnDisable, invokes and routines stopped
    static void ActivationChanged(GameObject& go, bool nowActive);

    // Frame phases over the active scene.
    static void RunStarts(Scene& scene);
    static void RunUpdates(Scene& scene);
    static void RunLateUpdates(Scene& scene);
    static void RunHook(HookList& list, void (Component::*hook)());
    // Writes whether c's frame hooks run into its scene's lists (after its flags change).
    static void SyncHooks(Component& c);
    static void JoinHook(HookList& list, int which, Component& c);
    static void CompactHook(HookList& list, int which);

    // Destruction.
    static void MarkDestroy(Object* o);
    static void ProcessDelayedDestroys();
    static void FlushDestroys(); // frees everything marked this frame
    static void FreeScene(Scene& scene);
    static void ClearDelayed();

    // Runs the end hooks and detaches; memory goes in DeleteReleased.
    static void ReleaseComponent(Component& c);
    static void ReleaseObject(GameObject& go);
    static void DeleteReleased();
    static void MarkTree(GameObject& go);
    static GameObject* Build(const Prefab& prefab, Transform* parent, const Vec3* position, float rotationZ);
    static void SetParentRaw(Transform& t, Transform* parent); // list bookkeeping only
};

} // namespace detail
} // namespace edgefall
