/*
 * Copies an enemy template into the scene and hands its Enemy the definition, health and gain.
 * BuildNormal and BuildBoss differ only in the template and gain they pass to Build, and a null
 * result tells the caller that no enemy was made.
 */
#include "battle/EnemyBuilder.h"

#include "battle/Enemy.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"

namespace edgefall {

Enemy* EnemyBuilder::Build(const Prefab* prefab, const EnemyInfo& info, double health, int gain) {
    if (!prefab) {
        Log::Error("EnemyBuilder::Build - no enemy template");
        return nullptr;
    }
    GameObject* go = Instantiate(*prefab, m_Root ? m_Root : &transform());
    Enemy* enemy = go ? go->GetComponent<Enemy>() : nullptr;
    if (!enemy) {
        Log::Error("EnemyBuilder::Build - the template has no Enemy");
        // The copy already exists at this point, so returning without this would leave a stray
        // object.
        if (go) Destroy(go);
        return nullptr;
    }
    enemy->InitWithInfo(info, health, gain);
    return enemy;
}

Enemy* EnemyBuilder::BuildNormal(const EnemyInfo& info, double defaultHealth, int gain) {
    return Build(m_NormalEnemyPrefab, info, defaultHealth, gain);
}

Enemy* EnemyBuilder::BuildBoss(const EnemyInfo& info, double bossHealth) {
    return Build(m_BossEnemyPrefab, info, bossHealth, 0);
}

} // namespace edgefall
