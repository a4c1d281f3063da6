#pragma once
// What the stage flow asks of the battle field (the enemy and sword controllers). A seam, so the
// flow's timing and order can be tested with a recorded field.
#include <functional>
#include <vector>

namespace edgefall {

class Enemy;
class StageData;

class IStageBattle {
  public:
    virtual ~IStageBattle() = default;
    virtual const std::vector<Enemy*>& enemies() = 0;
    virtual int LoadNormalEnemies(StageData& stageData, float additionalHealthRatio) = 0;
    virtual int LoadBossEnemyGroup(StageData& stageData, float additionalHealthRatio) = 0;
    virtual void DisappearAllEnemies(std::function<void()> finishCallback) = 0;
    virtual void RemoveAllEnemy() = 0;
    virtual void SaveAllEnemiesState() = 0;
    virtual int RestoreAllEnemiesState() = 0;
    virtual void ClearAllEnemiesState() = 0;
    // Every enemy object of the scene, listed or not.
    virtual void DestroyAllEnemiesInScene() = 0;
    virtual void EnableDroppingItem(Enemy* enemy) = 0;
    virtual void ResetAllDelayAttack() = 0;
};

} // namespace edgefall
