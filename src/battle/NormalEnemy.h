#pragma once
// An ordinary enemy of a stage (and a boss stage's escort). Drops only when it was the stage's
// last enemy, and is destroyed a second after its death sequence.
#include "battle/Enemy.h"

namespace edgefall {

class NormalEnemy final : public Enemy {
  public:
    static constexpr int DROP_GOLD_FACTOR = 10;

    void Die() override;
    void DropItem() override;
    void InvokePostDyingEvent() override;
};

} // namespace edgefall
