#include "stage/BattleFieldLink.h"

#include "battle/Enemy.h"
#include "battle/SwordController.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace edgefall {

// The enemy controller is being written alongside; until its header lands the field is empty
// and loads place nobody.
const std::vector<Enemy*>& BattleFieldLink::enemies() { return m_Empty; }
int BattleFieldLink::LoadNormalEnemies(StageData&, float) { return 0; }
int BattleFieldLink::LoadBossEnemyGroup(StageData&, float) { return 0; }
void BattleFieldLink::DisappearAllEnemies(std::function<void()> finishCallback) {
    if (finishCallback) finishCallback();
}
void BattleFieldLink::RemoveAllEnemy() {}
void BattleFieldLink::SaveAllEnemiesState() {}
int BattleFieldLink::RestoreAllEnemiesState() { return 0; }
void BattleFieldLink::ClearAllEnemiesState() {}

void BattleFieldLink::DestroyAllEnemiesInScene() {
    Scene* scene = Scene::active();
    if (!scene) return;
    for (Enemy* e : scene->FindObjectsOfType<Enemy>(true)) Destroy(&e->gameObject());
}

void BattleFieldLink::EnableDroppingItem(Enemy* enemy) {
    if (enemy) enemy->EnableDroppingItem();
}

void BattleFieldLink::ResetAllDelayAttack() {
    if (m_Swords) m_Swords->ResetAllDelayAttack();
}

} // namespace edgefall
