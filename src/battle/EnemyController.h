#pragma once
// Fills the battle field with the enemies of a stage and keeps the list the swords pick their
// targets from: how many (raised by the permanent monster increase and by fever), which two
// kinds, their health and rewards, where they stand. Also saves and rebuilds a normal stage's
// field around a dungeon visit, clears the field, and places the dungeon's single target.
#include "data/EnemyData.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

#include <array>
#include <functional>
#include <string_view>
#include <vector>

namespace edgefall {

class Enemy;
class EnemyBuilder;
class ICollectionBook;
class EventParam;
class StageData;

class EnemyController final : public Component {
  public:
    static constexpr int MAX_ENEMIES_COUNT = 10;
    static constexpr float POSITION_JITTER = 0.1f;
    static constexpr float RARE_SEVEN_PROBABILITY = 0.01f;
    static constexpr int FEVER_COUNT = 9;
    static constexpr int BOSS_GROUP_COUNT = 7;
    static constexpr double MAX_DAMAGE_TARGET_HEALTH = 1e19;
    static constexpr float DISAPPEAR_WAIT = 2.f;

    // ---- Inspector fields ----
    EnemyBuilder* m_Builder = nullptr;
    ICollectionBook* m_BookController = nullptr;
    // The permanent monster increase (switched on when the battle starts).
    bool m_MonsterIncMode = false;
    int debugIndex = 0;

    // The 10 field slots, null where no live enemy stands (refreshed on each call).
    const std::vector<Enemy*>& enemies();
    // The smallest kind index of the last normal or boss load (the collection book opens there).
    int currEnemyIndex() const { return m_EnemiesIndex; }
    bool nowFeverMode() const { return m_NowFeverMode; }

    int LoadNormalEnemies(StageData& stageData, float additionalHealthRatio);
    int LoadBossEnemyGroup(StageData& stageData, float additionalHealthRatio);
    void LoadMaxDamageEnemy();
    // Every enemy present vanishes at once; finishCallback 2 s later.
    void DisappearAllEnemies(std::function<void()> finishCallback);
    void RemoveAllEnemy();
    void SaveAllEnemiesState();
    int RestoreAllEnemiesState();
    void ClearAllEnemiesState();
    void Unlock(EnemyData& data);

    // Debug panel.
    void KillCurrentEnemy();
    void LoadNextEnemyForDebugging();

    void Awake() override;     // creation: listens to the fever events
    void OnDestroy() override; // unlistens

  private:
    void OnEvent(std::string_view id, const EventParam& param);
    void NewList();
    // Two kinds drawn from the stage's normal enemies, with the stage's normal rewards.
    bool ChooseKinds(StageData& stageData, EnemyData& a, EnemyData& b);
    Vec3 Jittered(Vec3 p);

    std::array<Handle<Enemy>, MAX_ENEMIES_COUNT> m_Enemies{};
    std::vector<Enemy*> m_EnemyView = std::vector<Enemy*>(MAX_ENEMIES_COUNT, nullptr);
    int m_EnemiesIndex = 0;
    bool m_NowFeverMode = false;
};

} // namespace edgefall
