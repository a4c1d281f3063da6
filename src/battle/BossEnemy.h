#pragma once
// The boss of a boss stage: always drops, twice the gold factor of a normal enemy, and leaves the
// field after its death sequence as a normal enemy does.
#include "battle/Enemy.h"

namespace edgefall {

class BossEnemy final : public Enemy {
  public:
    static constexpr int DROP_GOLD_FACTOR = 20;
    static constexpr float POST_DYING_LIFETIME = 1.f;

    void Die() override;
    void DropItem() override;
    void InvokePostDyingEvent() override;
};

} // namespace edgefall
