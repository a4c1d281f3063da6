/*
 * Passes the stage flow's requests on to the enemy and sword controllers. Either controller may be
 * null: loads and restores then report 0 enemies, and the other requests do nothing or finish at
 * once. Destroying the scene's enemies goes through the active scene instead, so it works without
 * a controller.
 */
#include "stage/BattleFieldLink.h"

#include "battle/Enemy.h"
#include "battle/EnemyController.h"
#include "battle/SwordController.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace edgefall {

// The caller gets a reference, so the empty answer has to be a member and not a temporary.
const std::vector<Enemy*>& BattleFieldLink::enemies() {
    return m_Enemies ? m_Enemies->enemies() : m_Empty;
}

int BattleFieldLink::LoadNormalEnemies(StageData& stageData, float additionalHealthRatio) {
    return m_Enemies ? m_Enemies->LoadNormalEnemies(stageData, additionalHealthRatio) : 0;
}

int BattleFieldLink::LoadBossEnemyGroup(StageData& stageData, float additionalHealthRatio) {
    return m_Enemies ? m_Enemies->LoadBossEnemyGroup(stageData, additionalHealthRatio) : 0;
}

// The callback must run even with no controller, because the flow loads its next field from it.
void BattleFieldLink::DisappearAllEnemies(std::function<void()> finishCallback) {
    if (m_Enemies)
        m_Enemies->DisappearAllEnemies(std::move(finishCallback));
    else if (finishCallback)
        finishCallback();
}

void BattleFieldLink::RemoveAllEnemy() {
    if (m_Enemies) m_Enemies->RemoveAllEnemy();
}

void BattleFieldLink::SaveAllEnemiesState() {
    if (m_Enemies) m_Enemies->SaveAllEnemiesState();
}

int BattleFieldLink::RestoreAllEnemiesState() {
    return m_Enemies ? m_Enemies->RestoreAllEnemiesState() : 0;
}

void BattleFieldLink::ClearAllEnemiesState() {
    if (m_Enemies) m_Enemies->ClearAllEnemiesState();
}

void BattleFieldLink::DestroyAllEnemiesInScene() {
    Scene* scene = Scene::active();
    if (!scene) return;
    for (Enemy* e : scene->FindObjectsOfType<Enemy>(true))
        Destroy(&e->gameObject());
}

void BattleFieldLink::EnableDroppingItem(Enemy* enemy) {
    if (enemy) enemy->EnableDroppingItem();
}

void BattleFieldLink::ResetAllDelayAttack() {
    if (m_Swords) m_Swords->ResetAllDelayAttack();
}

} // namespace edgefall
