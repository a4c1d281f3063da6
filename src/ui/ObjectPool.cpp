/*
 * Keeps idle copies in one queue per template, keyed by the template's address. Awake and Reserve
 * fill the queues, Get takes the oldest usable copy, and Release puts one back. Spawn and Despawn
 * wrap these and fall back on Instantiate and Destroy when no pool keeps the template.
 */
#include "ui/ObjectPool.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Transform.h"

namespace edgefall {

ObjectPool* ObjectPool::Instance() {
    return s_Instance.Find(); // a scene without a pool is not an error
}

void ObjectPool::Queue::push_back(Handle<GameObject> h) {
    if (m_Count == m_Slots.size()) {
        // Unroll the ring into a larger one, oldest first.
        std::vector<Handle<GameObject>> grown;
        grown.reserve(m_Slots.empty() ? 8 : m_Slots.size() * 2);
        // With 8 full slots and head 3, the copies are read from slots 3 to 7, then 0 to 2, so the
        // oldest lands in slot 0.
        for (size_t i = 0; i < m_Count; ++i)
            grown.push_back(m_Slots[(m_Head + i) % m_Slots.size()]);
        grown.resize(grown.capacity());
        m_Slots = std::move(grown);
        m_Head = 0;
    }
    // With 8 slots, head 6 and count 3, the new handle goes to slot 1.
    m_Slots[(m_Head + m_Count) % m_Slots.size()] = h;
    ++m_Count;
}

Handle<GameObject> ObjectPool::Queue::pop_front() {
    // The caller checks empty() first: on an empty ring the count would wrap below zero.
    Handle<GameObject> h = m_Slots[m_Head];
    m_Slots[m_Head].reset();
    m_Head = (m_Head + 1) % m_Slots.size();
    --m_Count;
    return h;
}

void ObjectPool::Awake() {
    for (const auto& [key, count] : m_ObjectPoolInfo) {
        if (!key) continue;
        // The queue is created even for a count of 0, so HasPool is true and Get can make copies
        // on demand.
        auto& queue = m_PoolQueue[key];
        for (int i = 0; i < count; ++i) {
            GameObject* copy = MakeCopy(*key);
            // A failed copy ends the filling for this template only.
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
        const Handle<GameObject> h = queue.pop_front();
        instance = h.usable() ? h.get() : nullptr;
    }
    // An empty queue is no error; the extra copy joins the queue once it is released.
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
    // Done before the key is checked, so a copy with a null or unknown key is still hidden under
    // the pool, though not queued.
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

bool ObjectPool::HasPool(const Prefab* key) const {
    return key && m_PoolQueue.find(key) != m_PoolQueue.end();
}

void ObjectPool::Reserve(const Prefab* key, int count) {
    if (!key) return;
    auto& queue = m_PoolQueue[key];
    // Counts from the idle copies: with 3 idle, a count of 5 makes 2 more and a count of 2 makes
    // none.
    for (int i = int(queue.size()); i < count; ++i) {
        GameObject* copy = MakeCopy(*key);
        if (!copy) break;
        copy->SetActive(false);
        queue.push_back(copy);
    }
}

GameObject* ObjectPool::Spawn(const Prefab& key, Transform* parent) {
    ObjectPool* pool = Instance();
    if (!pool || !pool->HasPool(&key)) return Instantiate(key, parent);
    GameObject* go = pool->Get(&key);
    if (!go) return nullptr;
    // Where Instantiate would put a fresh copy; a play cut short may have left it scaled or turned.
    Transform& t = go->transform();
    t.SetParent(parent, false);
    t.SetLocalPosition({0.f, 0.f, 0.f});
    t.SetLocalRotationZ(0.f);
    t.SetLocalScale(1.f);
    return go;
}

void ObjectPool::Despawn(GameObject* copy) {
    // The active check keeps a second Despawn from queueing the same copy twice, which would hand
    // it to two users.
    if (!copy || copy->isDestroying() || !copy->activeSelf()) return;
    ObjectPool* pool = Instance();
    if (pool && pool->HasPool(copy->prefab()))
        pool->Release(copy->prefab(), copy);
    else
        Destroy(copy);
}

} // namespace edgefall
