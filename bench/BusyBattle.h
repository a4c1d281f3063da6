#pragma once
// The busiest battle the benches draw: enemies that never die and swords that never wear out,
// so every frame keeps hitting the same full field.
#include "battle/Enemy.h"
#include "battle/EnemyController.h"
#include "battle/FeverGauge.h"
#include "battle/Sword.h"
#include "battle/SwordController.h"
#include "core/BigInteger.h"
#include "core/EventIds.h"
#include "core/EventManager.h"
#include "data/ArmoryData.h"
#include "data/DatabaseManager.h"
#include "engine/Application.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "support/FreshGame.h"

#include <filesystem>

namespace edgefall::bench {

inline int LiveEnemies(EnemyController* enemies) {
    int n = 0;
    if (enemies)
        for (Enemy* e : enemies->enemies())
            n += e ? 1 : 0;
    return n;
}

// Touches charge the gauge until fever starts; the next stage load brings nine enemies.
// `step` advances the game one frame.
template <class Step> void StartFeverWithAFullField(EnemyController* enemies, FeverGauge* fever, Step step) {
    for (int i = 0; i < 80 && fever && !fever->isFeverMode(); ++i)
        EventManager::Instance().Broadcast(EventId::FEEL_FEVER_GAUGE);
    for (int i = 0; i < 60 * 20 && LiveEnemies(enemies) < 9; ++i)
        step();
}

// A returning player in an empty data folder: every slot open at level 40, the player at level
// 60, the tutorial seen (a first launch opens it over the field).
inline void StartReturningPlayer(const std::filesystem::path& dir, unsigned seed) {
    std::filesystem::remove_all(dir);
    Application::SetPersistentDataPath(dir.string());
    Random::Seed(seed);
    testing::ResetGameState();
    PlayerPrefs::SetInt("ALREADY_WATCH_TUTORIAL", 1);
    auto& db = DatabaseManager::Instance();
    for (ArmoryData& slot : db.armoryData()) {
        slot.isUnlocked(true);
        slot.level(40);
    }
    db.userData().level(60);
}

inline void KeepBusyBattleAlive(EnemyController* enemies, const BigInteger& health) {
    if (!enemies) return;
    for (Enemy* e : enemies->enemies())
        if (e) e->SetHealth(health, health);
    if (auto* swords = SceneManager::activeScene()->FindObjectOfType<SwordController>())
        for (auto* list : {&swords->m_Swords, &swords->m_SubSwords})
            for (Sword* s : *list) {
                s->m_Prop.m_MaxDurability = 1 << 30;
                s->m_Prop.m_CurrDurability = 1 << 30;
            }
}

} // namespace edgefall::bench
