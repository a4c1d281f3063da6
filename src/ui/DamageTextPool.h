#pragma once
// The scene's store of ready-made damage texts. Every hit shows one, so 50 are made when the
// scene starts and given back after each play; a shortfall makes one more, which stays.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/SceneInstance.h"

#include <cstdint>
#include <vector>

namespace edgefall {

struct Prefab;

class DamageTextPool final : public Component {
  public:
    static constexpr int32_t m_PoolSize = 50;

    // Inspector field: the DamageText template.
    const Prefab* m_DamageText = nullptr;

    // The cached pool, else the first one in the scene; null (silently) when there is none.
    static DamageTextPool* Instance();

    // Start-up: makes the 50 copies, inactive, under the pool.
    void Start() override;

    // An active text object (a new copy when none is idle).
    GameObject* Fetch();
    // Takes a text object back: under the pool, inactive, at the tail of the queue.
    void Recycle(GameObject& damageText);

    // Idle texts waiting in the queue.
    int32_t idleCount() const { return m_Count; }
    // Whether the start-up step has made the queue.
    bool hasList() const { return m_HasList; }
    // Copies ever made.
    int32_t createdCount() const { return m_Created; }

  private:
    void InitWithPoolSize(int32_t poolSize);
    GameObject* MakeCopy();
    void Push(GameObject& obj);

    static inline SceneInstance<DamageTextPool> sInstance{"DamageTextPool"};

    // First in, first out over a ring, so a fetch and a recycle move no memory.
    std::vector<Handle<GameObject>> m_Ring;
    int32_t m_Head = 0;
    int32_t m_Count = 0;
    int32_t m_Created = 0;
    bool m_HasList = false;
};

} // namespace edgefall
