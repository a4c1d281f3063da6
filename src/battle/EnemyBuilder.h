#pragma once
// Makes enemies from a definition: a copy of the normal or boss template under the field's
// enemy parent, with health and rewards set.
#include "data/EnemyInfo.h"
#include "engine/Component.h"

namespace edgefall {

class Enemy;
struct Prefab;

class EnemyBuilder final : public Component {
  public:
    // Inspector fields.
    const Prefab* m_NormalEnemyPrefab = nullptr;
    const Prefab* m_BossEnemyPrefab = nullptr;
    Transform* m_Root = nullptr; // the enemies' parent on the field

    Enemy* BuildNormal(const EnemyInfo& info, double defaultHealth, int gain);
    // Gain 0: the boss health is used as it is (before the random spread).
    Enemy* BuildBoss(const EnemyInfo& info, double bossHealth);

  private:
    Enemy* Build(const Prefab* prefab, const EnemyInfo& info, double health, int gain);
};

} // namespace edgefall
