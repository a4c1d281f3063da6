#include "ui/DamageTextPool.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Transform.h"

namespace edgefall {

DamageTextPool* DamageTextPool::Instance() {
    return sInstance.Find();
}

void DamageTextPool::Start() {
    InitWithPoolSize(m_PoolSize);
}

void DamageTextPool::InitWithPoolSize(int32_t /*poolSize*/) {
    // The count is fixed whatever the caller asks for.
    m_HasList = true;
    for (int32_t i = 0; i < m_PoolSize; ++i) {
        GameObject* copy = MakeCopy();
        if (!copy) return;
        copy->SetActive(false);
        Push(*copy);
    }
}

GameObject* DamageTextPool::MakeCopy() {
    if (!m_DamageText) {
        Log::Error("DamageTextPool::MakeCopy - no damage text template");
        return nullptr;
    }
    GameObject* copy = Instantiate(*m_DamageText, &transform(), Vec3{0.f, 0.f, 0.f}, 0.f);
    if (copy) ++m_Created;
    return copy;
}

void DamageTextPool::Push(GameObject& obj) {
    if (m_Count == int32_t(m_Ring.size())) {
        // Grow once per shortfall; the queue keeps its order.
        const size_t newSize = m_Ring.empty() ? size_t(m_PoolSize) : m_Ring.size() * 2;
        std::vector<Handle<GameObject>> ring(newSize);
        for (int32_t i = 0; i < m_Count; ++i)
            ring[size_t(i)] = m_Ring[size_t((m_Head + i) % int32_t(m_Ring.size()))];
        m_Ring = std::move(ring);
        m_Head = 0;
    }
    m_Ring[size_t((m_Head + m_Count) % int32_t(m_Ring.size()))] = &obj;
    ++m_Count;
}

GameObject* DamageTextPool::Fetch() {
    while (m_HasList && m_Count > 0) {
        Handle<GameObject> h = m_Ring[size_t(m_Head)];
        m_Ring[size_t(m_Head)].reset();
        m_Head = (m_Head + 1) % int32_t(m_Ring.size());
        --m_Count;
        // A text freed with the scene's objects (or by hand) is simply skipped.
        if (!h.usable()) continue;
        h->SetActive(true);
        return h.get();
    }
    GameObject* copy = MakeCopy();
    if (copy) copy->SetActive(true);
    return copy;
}

void DamageTextPool::Recycle(GameObject& damageText) {
    damageText.transform().SetParent(&transform(), true);
    damageText.SetActive(false);
    // A recycle before start-up makes the queue too, so the text is not lost.
    m_HasList = true;
    Push(damageText);
}

} // namespace edgefall
