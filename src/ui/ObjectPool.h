#pragma once
// Ready-made inactive copies of a few display templates (reward icons and the like), taken and
// given back instead of created and destroyed. One per main scene. Queues are first in, first out.
#include "engine/Component.h"
#include "engine/Object.h"

#include <deque>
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

    // Creation: fills every queue of the pool table before any Start of the scene.
    void Awake() override;

  private:
    GameObject* MakeCopy(const Prefab& key);
    static void LogMissingPool(const Prefab& key);

    static inline Handle<ObjectPool> s_Instance;
    std::unordered_map<const Prefab*, std::deque<Handle<GameObject>>> m_PoolQueue;
};

} // namespace edgefall
