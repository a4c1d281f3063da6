#pragma once
// Ready-made inactive copies of a few display templates (reward icons and the like), taken and
// given back instead of created and destroyed. One per main scene. Queues are first in, first out,
// and keep their storage, so taking and giving back in steady play allocates nothing.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/SceneInstance.h"

#include <unordered_map>
#include <utility>
#include <vector>

namespace edgefall {

struct Prefab;

class ObjectPool final : public Component {
  public:
    // The pool table, in order: template and copies made in advance. Set by the scene builder.
    std::vector<std::pair<const Prefab*, int>> m_ObjectPoolInfo;

    // The scene's pool, found again once the cached one is gone; null (silently) when none.
    static ObjectPool* Instance();

    // An active copy of key, still under the pool; null (and an error) for an unknown or empty key.
    GameObject* Get(const Prefab* key);
    // Moves value back under the pool (world placement kept), deactivates it and queues it.
    void Release(const Prefab* key, GameObject* value);

    // Idle copies of key (0 for a key without a queue).
    size_t IdleCount(const Prefab* key) const;
    bool HasPool(const Prefab* key) const;
    // Gives key a queue when it has none and tops its idle copies up to count. For templates
    // whose users register them after the pool woke; null is ignored.
    void Reserve(const Prefab* key, int count);

    // A copy of key under parent at its template's local placement: from the scene's pool when
    // it keeps key, else instantiated.
    static GameObject* Spawn(const Prefab& key, Transform* parent);
    // The counterpart of Spawn: back to the scene's pool when it keeps the copy's template, else
    // destroyed. An inactive copy (already given back) is left alone.
    static void Despawn(GameObject* copy);

    // Creation: fills every queue of the pool table before any Start of the scene.
    void Awake() override;

  private:
    // A ring of handles; grows by doubling, never shrinks.
    class Queue {
      public:
        bool empty() const { return m_Count == 0; }
        size_t size() const { return m_Count; }
        void push_back(Handle<GameObject> h);
        Handle<GameObject> pop_front();

      private:
        std::vector<Handle<GameObject>> m_Slots;
        size_t m_Head = 0;
        size_t m_Count = 0;
    };

    GameObject* MakeCopy(const Prefab& key);
    static void LogMissingPool(const Prefab& key);

    static inline SceneInstance<ObjectPool> s_Instance{"ObjectPool"};
    std::unordered_map<const Prefab*, Queue> m_PoolQueue;
};

} // namespace edgefall
