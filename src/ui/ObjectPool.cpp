#include "ui/ObjectPool.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefab.h"

namespace edgefall {

ObjectPool* ObjectPool::Instance() {
    if (!s_Instance.usable()) s_Instance = FindObjectOfType<ObjectPool>();
    return s_Instance.get();
}

void ObjectPool::Awake() {
    for (const auto& [key, count] : m_ObjectPoolInfo) {
        if (!key) continue;
        auto& queue = m_PoolQueue[key];
        for (int i = 0; i < count; ++i) {
            GameObject* copy = MakeCopy(*key);
            if (!copy) break;
            copy->SetActive(false);
            queue.push_back(copy);
        }
    }
}

GameObject* ObjectPool::MakeCopy(const Prefab& key) {
    return Instantiate(key, &transform(), Vec3{0.f, 0.f, 0.f}, 0.f);
}

void ObjectPool::LogMissingPool(const Prefab& key) {
    Log::Error("ObjectPool::Get - " + key.name + " 값에 해당하는 Pool 없음");
}

GameObject* ObjectPool::Get(const Prefab* key) {
    if (!key) {
        Log::Error("key값은 null이 될 수 없음");
        return nullptr;
    }
    auto it = m_PoolQueue.find(key);
    if (it == m_PoolQueue.end()) {
        LogMissingPool(*key);
        return nullptr;
    }
    GameObject* instance = nullptr;
    auto& queue = it->second;
    // A copy destroyed by someone else while idle is skipped, never handed out.
    while (!instance && !queue.empty()) {
        instance = queue.front().usable() ? queue.front().get() : nullptr;
        queue.pop_front();
    }
    if (!instance) instance = MakeCopy(*key);
    if (!instance) return nullptr;
    instance->SetActive(true);
    return instance;
}

void ObjectPool::Release(const Prefab* key, GameObject* value) {
    if (!value) {
        Log::Error("ObjectPool::Release - null instance");
        return;
    }
    value->transform().SetParent(&transform(), true);
    value->SetActive(false);
    if (!key) {
        Log::Error("key값은 null이 될 수 없음");
        return;
    }
    auto it = m_PoolQueue.find(key);
    if (it == m_PoolQueue.end()) {
        LogMissingPool(*key);
        return;
    }
    it->second.push_back(value);
}

size_t ObjectPool::IdleCount(const Prefab* key) const {
    auto it = m_PoolQueue.find(key);
    return it == m_PoolQueue.end() ? 0 : it->second.size();
}

} // namespace edgefall
