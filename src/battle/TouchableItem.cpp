#include "battle/TouchableItem.h"

#include "app/SoundManager.h"
#include "battle/BattleFeedback.h"
#include "core/EventIds.h"
#include "core/EventManager.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Transform.h"

namespace edgefall {

void TouchableItem::Awake() {
    EventManager::Instance().Listen(
        EventId::REMOVE_ALL_ITEMS, this,
        [this](std::string_view id, const void*, const EventParam& p) { OnEvent(id, p); });
}

void TouchableItem::OnDestroy() {
    EventManager::Instance().UnlistenAll(this);
    m_Jump.Kill();
}

void TouchableItem::OnEvent(std::string_view id, const EventParam&) {
    if (id.empty()) return;
    if (id == EventId::REMOVE_ALL_ITEMS) Destroy(&gameObject());
}

void TouchableItem::Start() {
    m_IsTouchable = false;
    TimeoutDisappear();
}

void TouchableItem::TimeoutDisappear() {
    Destroy(&gameObject(), LIFETIME);
}

void TouchableItem::Drop(Vec3 start, Vec3 end, std::function<void()> finishCallback) {
    transform().SetPosition(start);
    const float power = Random::Range(JUMP_POWER_MIN, JUMP_POWER_MAX);
    m_Jump.Kill();
    m_Jump = JumpTo(transform(), end, power, 1, JUMP_SECONDS_PER_POWER * power)
                 .OnComplete([this, cb = std::move(finishCallback)] {
                     // A box collected in the air stays collected.
                     if (!m_IsCollected) m_IsTouchable = true;
                     if (cb) cb();
                 });
}

void TouchableItem::ScheduleAutoCollect(float delay) {
    Invoke(
        "AutoCollect", [this] { Touch(); }, delay);
}

void TouchableItem::PlayCollectSound() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayUIEffect(COLLECT_SOUND, -1);
}

Transform* TouchableItem::FindTaggedTransform(std::string_view tag) {
    GameObject* go = FindWithTag(tag);
    return go ? &go->transform() : nullptr;
}

void TouchableItem::Touch() {
    if (!m_IsTouchable) return;
    m_IsTouchable = false;
    m_IsCollected = true;
    Destroy(&gameObject(), COLLECTED_LIFETIME);
    if (m_BumpFeedback) m_BumpFeedback->PlayFeedbacks();
    ReceiveItem();
}

} // namespace edgefall
