#include "battle/NormalEnemy.h"

#include "core/EventIds.h"
#include "core/EventManager.h"
#include "engine/GameObject.h"

namespace edgefall {

void NormalEnemy::Die() {
    Enemy::Die();
    // Heard at once by the stage flow, which may enable this enemy's drops before they fall.
    EventManager::Instance().Broadcast(EventId::ENEMY_NORMAL_DEAD, EventParam(static_cast<Enemy*>(this)));
}

void NormalEnemy::DropItem() {
    if (!m_IsDroppingItemEnabled) return;
    EventManager::Instance().Broadcast(
        EventId::DROP_ITEM_MULTIPLE,
        EventParam::Pair(m_Prop.rewardGold * DROP_GOLD_FACTOR, m_Prop.rewardRuby));
}

void NormalEnemy::InvokePostDyingEvent() {
    EventManager::Instance().Broadcast(EventId::ENEMY_POST_DYING_NORMAL);
    Destroy(&gameObject(), 1.f);
}

} // namespace edgefall
