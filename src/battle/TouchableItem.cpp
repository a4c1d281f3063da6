/*
 * Carries a dropped item through one play: BeginPlay resets the flags and starts the lifetime,
 * Drop throws it, landing makes it touchable, Touch collects it and Disappear hands it to the
 * pool. Since the object may be reused, m_InPlay marks whether a play is running, and both ends of
 * a play cancel the scheduled calls.
 */
#include "battle/TouchableItem.h"

#include "app/SoundManager.h"
#include "battle/BattleFeedback.h"
#include "core/EventIds.h"
#include "core/EventManager.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "ui/ObjectPool.h"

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
    // A pooled item hears it too; only the ones on the field go.
    if (id == EventId::REMOVE_ALL_ITEMS && m_InPlay) Disappear();
}

void TouchableItem::Start() {
    // Drop may already have run before the first frame; a second BeginPlay would cancel an
    // automatic collection scheduled since then.
    if (!m_InPlay) BeginPlay();
}

void TouchableItem::BeginPlay() {
    CancelInvoke(); // what an earlier play of a pooled item still had scheduled
    m_InPlay = true;
    m_IsTouchable = false;
    m_IsCollected = false;
    TimeoutDisappear();
}

void TouchableItem::TimeoutDisappear() {
    Disappear(LIFETIME);
}

void TouchableItem::Disappear(float delay) {
    if (delay > 0.f) {
        Invoke(
            "Disappear", [this] { Disappear(); }, delay);
        return;
    }
    // Keeps an item from being despawned twice when several causes end the same play.
    if (!m_InPlay) return;
    m_InPlay = false;
    m_IsTouchable = false;
    CancelInvoke();
    m_Jump.Kill();
    m_FinishCallback = nullptr;
    ObjectPool::Despawn(&gameObject());
}

void TouchableItem::Drop(Vec3 start, Vec3 end, std::function<void()> finishCallback) {
    BeginPlay();
    transform().SetPosition(start);
    const float power = Random::Range(JUMP_POWER_MIN, JUMP_POWER_MAX);
    m_Jump.Kill();
    // Kept here, not in the landing call, so the call fits the small-function buffer.
    m_FinishCallback = std::move(finishCallback);
    // The flight time grows with the height: power 2 takes 0.3 s, power 3 takes 0.45 s.
    m_Jump = JumpTo(transform(), end, power, 1, JUMP_SECONDS_PER_POWER * power).OnComplete([this] {
        // A box collected in the air stays collected.
        if (!m_IsCollected) m_IsTouchable = true;
        if (m_FinishCallback) {
            // Moved out first because the callback may call Drop or Disappear, which overwrite the
            // member while it would still be running.
            auto cb = std::move(m_FinishCallback);
            m_FinishCallback = nullptr;
            cb();
        }
    });
}

void TouchableItem::ScheduleAutoCollect(float delay) {
    // Call this after Drop, whose BeginPlay cancels scheduled calls. The default 2 s outlast the
    // longest flight, so the item has landed by then.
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
    Disappear(COLLECTED_LIFETIME);
    if (m_BumpFeedback) m_BumpFeedback->PlayFeedbacks();
    ReceiveItem();
}

} // namespace edgefall
