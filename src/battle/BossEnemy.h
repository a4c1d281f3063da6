#pragma once
// The boss of a boss stage: always drops, twice the gold factor of a normal enemy, and stays on
// the field after its death sequence until the field is cleared.
#include "battle/Enemy.h"

namespace edgefall {

class BossEnemy final : public Enemy {
  public:
    static constexpr int DROP_GOLD_FACTOR = 20;

    void Die() override;
    void DropItem() override;
    void InvokePostDyingEvent() override;
};

} // namespace edgefall
