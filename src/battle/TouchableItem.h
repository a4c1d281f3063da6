#pragma once
// A dropped item on the field (gold box, ruby box, fever item): thrown in an arc, collectable
// once it has landed, collected by a touch or automatically, and gone 5 s after it appeared in
// any case. "Gone" is back to the scene's object pool when it keeps the item's template (the
// dropper takes items from there), else destroyed; a pooled item plays again from Drop.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Tween.h"

#include <functional>
#include <string_view>

namespace edgefall {

class BattleFeedback;
class EventParam;
struct Prefab;

class TouchableItem : public Component {
  public:
    static constexpr float LIFETIME = 5.f;
    static constexpr float COLLECTED_LIFETIME = 0.5f;
    static constexpr float AUTO_COLLECT_DELAY = 2.f;
    static constexpr float JUMP_POWER_MIN = 2.f;
    static constexpr float JUMP_POWER_MAX = 3.f;
    static constexpr float JUMP_SECONDS_PER_POWER = 0.15f;

    // Inspector fields.
    const Prefab* m_ItemTextPrefab = nullptr;
    BattleFeedback* m_BumpFeedback = nullptr;

    bool isTouchable() const { return m_IsTouchable; }
    void isTouchable(bool v) { m_IsTouchable = v; }
    bool isCollected() const { return m_IsCollected; }

    // Throws the item from start to end in one arc; it becomes touchable when it lands. Starts a
    // new play: not collected, and gone 5 s from now.
    void Drop(Vec3 start, Vec3 end, std::function<void()> finishCallback);
    // Collects it, once, when touchable.
    void Touch();
    // What collecting gives.
    virtual void ReceiveItem() {}
    // Gone 5 s from now.
    void TimeoutDisappear();
    // Gone after delay (0: now): pooled or destroyed, see above.
    void Disappear(float delay = 0.f);
    // Touch() after the delay (a collected or vanished item ignores it).
    void ScheduleAutoCollect(float delay = AUTO_COLLECT_DELAY);

    void Awake() override;     // creation: listens to "REMOVE_ALL_ITEMS" (pooled items keep listening)
    void Start() override;     // first frame: a play begins unless Drop began one
    void OnDestroy() override; // unlistens

  protected:
    static constexpr std::string_view COLLECT_SOUND = "coin_collect";
    // "coin_collect" on the interface channel, never throttled.
    static void PlayCollectSound();
    static Transform* FindTaggedTransform(std::string_view tag);

  private:
    void OnEvent(std::string_view id, const EventParam& param);
    void BeginPlay();

    bool m_InPlay = false;
    bool m_IsTouchable = false;
    bool m_IsCollected = false;
    Tween m_Jump;
    std::function<void()> m_FinishCallback;
};

} // namespace edgefall
