#pragma once
// The busiest battle the benches draw: enemies that never die and swords that never wear out,
// so every frame keeps hitting the same full field.
#include "battle/Enemy.h"
#include "battle/EnemyController.h"
#include "battle/Sword.h"
#include "battle/SwordController.h"
#include "core/BigInteger.h"
#include "engine/SceneManager.h"

namespace edgefall::bench {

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
