#include "battle/BossEnemy.h"

#include "core/EventIds.h"
#include "core/EventManager.h"
#include "engine/GameObject.h"

namespace edgefall {

void BossEnemy::Die() {
    Enemy::Die();
    EventManager::Instance().Broadcast(EventId::ENEMY_BOSS_DEAD, EventParam(static_cast<Enemy*>(this)));
}

void BossEnemy::DropItem() {
    EventManager::Instance().Broadcast(
        EventId::DROP_ITEM_MULTIPLE,
        EventParam::Pair(m_Prop.rewardGold * DROP_GOLD_FACTOR, m_Prop.rewardRuby));
}

void BossEnemy::InvokePostDyingEvent() {
    EventManager::Instance().Broadcast(EventId::ENEMY_POST_DYING_BOSS);
    // Only faded loads clear the field; every other load would leave the dead boss behind for good.
    Destroy(&gameObject(), POST_DYING_LIFETIME);
}

} // namespace edgefall
