#pragma once
// What the battle asks of the stage flow: load the saved stage when the battle starts, and the
// enemies of the stage being played. The stage controller sits above the battle and implements it.
#include <vector>

namespace edgefall {

class Enemy;

class IStageFlow {
  public:
    virtual ~IStageFlow() = default;
    virtual void LoadStage() = 0;
    virtual const std::vector<Enemy*>& GetCurrStageEnemies() = 0;
};

} // namespace edgefall
