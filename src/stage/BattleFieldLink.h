/*
 * Declares the adapter that lets the stage flow drive real controllers through an interface.
 */
#pragma once
// The stage flow's view of the real battle field: the enemy and sword controllers of the scene.
#include "stage/IStageBattle.h"

namespace edgefall {

class EnemyController;
class SwordController;

class BattleFieldLink final : public IStageBattle {
  public:
    // Both pointers are stored as given and not owned, so the controllers must outlive this
    // object. Either may be null.
    BattleFieldLink(EnemyController* enemies, SwordController* swords)
        : m_Enemies(enemies), m_Swords(swords) {}

    const std::vector<Enemy*>& enemies() override;
    int LoadNormalEnemies(StageData& stageData, float additionalHealthRatio) override;
    int LoadBossEnemyGroup(StageData& stageData, float additionalHealthRatio) override;
    void DisappearAllEnemies(std::function<void()> finishCallback) override;
    void RemoveAllEnemy() override;
    void SaveAllEnemiesState() override;
    int RestoreAllEnemiesState() override;
    void ClearAllEnemiesState() override;
    void DestroyAllEnemiesInScene() override;
    void EnableDroppingItem(Enemy* enemy) override;
    void ResetAllDelayAttack() override;

  private:
    EnemyController* m_Enemies;
    SwordController* m_Swords;
    // Stays empty; enemies() returns it when there is no enemy controller, which keeps the
    // returned reference valid as long as this object lives.
    std::vector<Enemy*> m_Empty;
};

} // namespace edgefall
