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
#include "engine/SceneManager.h"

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
