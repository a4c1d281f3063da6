/*
 * Plays the feedback for a gain: icons fly from one point to another, and a number counts up.
 * SpreadIcons starts one tween sequence per icon and a separate delayed call that runs the
 * caller's callback. PointCounterUp is a coroutine that raises its text a step per frame and then
 * calls its finish action. The two share no state.
 */
#include "shop/ShopUtil.h"

#include "core/EventIds.h"
#include "core/EventManager.h"
#include "core/IntegerUtil.h"
#include "engine/Camera.h"
#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "shop/PointIcon.h"
#include "ui/ObjectPool.h"

#include <cmath>

namespace edgefall::ShopUtil {

// Without a main camera the point comes back unconverted.
Vec3 WorldToCanvas(Vec3 world) {
    Camera* cam = Camera::main();
    if (!cam) return world;
    const Vec2 p = cam->WorldToCanvas(world);
    return {p.x, p.y, 0.f};
}

// Only start is converted, so end must already be in canvas space. A null template or a zero count
// shows no icons, yet the callback still runs.
void SpreadIcons(int32_t count, const Prefab* iconTemplate, Transform* root, Vec3 start, Vec3 end,
                 std::function<void()> increaseCallback) {
    ObjectPool* pool = ObjectPool::Instance();
    const Vec3 from = WorldToCanvas(start);
    for (int32_t i = 0; i < count && iconTemplate; ++i) {
        GameObject* icon = pool ? pool->Get(iconTemplate) : nullptr;
        const bool pooled = icon != nullptr;
        if (!icon) icon = Instantiate(*iconTemplate, root);
        if (!icon) break;
        Transform& t = icon->transform();
        t.SetParent(root, true);
        t.SetPosition(from);
        t.SetLocalScale(1.f);

        if (auto* group = icon->GetComponent<CanvasGroup>()) {
            group->alpha = 0.f;
            FadeTo(*group, 1.f, FADE_IN).SetEase(Ease::OutCirc);
        }
        const float r = Random::Range(0.f, SPREAD_RADIUS);
        const float a = Random::Range(0.f, 360.f) * DEG_TO_RAD;
        if (auto* point = icon->GetComponent<PointIcon>()) point->m_Destination = end;

        // The sequence outlasts this call, so it keeps a handle and stops quietly if the icon has
        // gone meanwhile.
        Handle<GameObject> handle = icon;
        Sequence(icon)
            .Append(LocalMoveTo(t, {r * std::cos(a), r * std::sin(a), 0.f}, SCATTER).SetEase(Ease::OutCirc))
            .AppendInterval(Random::Range(WAIT_MIN, WAIT_MAX))
            .Append(MoveTo(t, end, FLY).SetEase(Ease::InBack))
            .AppendInterval(LINGER)
            .AppendCallback([handle, iconTemplate, pooled] {
                GameObject* go = handle.get();
                if (!go) return;
                ObjectPool* p = ObjectPool::Instance();
                // Only icons taken from the pool go back to it; instantiated ones are destroyed.
                if (pooled && p)
                    p->Release(iconTemplate, go);
                else
                    Destroy(go);
            });
    }
    // Not tied to the icons: the credit must come even with no icon at all.
    DelayedCall(CREDIT_DELAY, [cb = std::move(increaseCallback)] {
        if (cb) cb();
    });
}

Routine PointCounterUp(BigInteger prevValue, BigInteger targetValue, Text* target,
                       std::function<void()> finishAction) {
    EventManager::Instance().Broadcast(EventId::COUNTER_UP_FINISH);
    BigInteger step = (targetValue - prevValue) / BigInteger(COUNT_FRAMES);
    // A gain smaller than COUNT_FRAMES divides to zero, and a zero step would loop forever.
    if (step.IsZero()) step = BigInteger(1);
    BigInteger shown = prevValue;
    while (shown < targetValue) {
        shown += step;
        // Lands exactly on the target: from 0 to 10 with step 3 the text shows 3, 6, 9, 10.
        if (shown > targetValue) shown = targetValue;
        if (target) target->text = IntegerUtil::ConvertToAbbreviation(shown);
        co_await WaitForFrame();
    }
    if (finishAction) finishAction();
}

} // namespace edgefall::ShopUtil
