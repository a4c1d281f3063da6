#include "ui/ShopUtil.h"

#include "core/EventIds.h"
#include "core/EventManager.h"
#include "core/IntegerUtil.h"
#include "engine/Camera.h"
#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "engine/UIRect.h"
#include "ui/ObjectPool.h"
#include "ui/PointIcon.h"

#include <cmath>
#include <vector>

namespace edgefall::ShopUtil {

Vec3 WorldToCanvas(Vec3 world) {
    Camera* cam = Camera::main();
    if (!cam) return world;
    const Vec2 p = cam->WorldToCanvas(world);
    return {p.x, p.y, 0.f};
}

namespace {

// The scatter is laid out around the middle of the root: our canvas's own origin is its top-left
// corner, and a ring around that would throw every burst into the corner of the screen.
Vec3 ScatterCentre(const Transform* root) {
    const UIRect* rect = root ? root->uiRect() : nullptr;
    if (!rect) return {};
    const RectF r = rect->localRect();
    return {r.x + r.w * 0.5f, r.y + r.h * 0.5f, 0.f};
}

// Scatters the icons and flies them to end; each goes back to the pool (or away) after landing.
void FlyIcons(int32_t count, const Prefab* iconTemplate, Transform* root, Vec3 start, Vec3 end) {
    ObjectPool* pool = ObjectPool::Instance();
    const Vec3 from = WorldToCanvas(start);
    const Vec3 centre = ScatterCentre(root);
    for (int32_t i = 0; i < count && iconTemplate; ++i) {
        GameObject* icon = pool ? pool->Get(iconTemplate) : nullptr;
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

        // The handle alone fits the callback's small buffer; the copy's template names its pool.
        Handle<GameObject> handle = icon;
        Sequence(icon)
            .Append(LocalMoveTo(t, centre + Vec3{r * std::cos(a), r * std::sin(a), 0.f}, SCATTER)
                        .SetEase(Ease::OutCirc))
            .AppendInterval(Random::Range(WAIT_MIN, WAIT_MAX))
            .Append(MoveTo(t, end, FLY).SetEase(Ease::InBack))
            .AppendInterval(LINGER)
            .AppendCallback([handle] { ObjectPool::Despawn(handle.get()); });
    }
}

struct PendingCredit {
    std::string_view eventId;
    BigInteger amount;
    bool used = false;
};

// Credits on their way, in slots handed out again once paid.
std::vector<PendingCredit>& PendingCredits() {
    static std::vector<PendingCredit> credits;
    return credits;
}

} // namespace

void SpreadIcons(int32_t count, const Prefab* iconTemplate, Transform* root, Vec3 start, Vec3 end,
                 std::function<void()> increaseCallback) {
    FlyIcons(count, iconTemplate, root, start, end);
    // Not tied to the icons: the credit must come even with no icon at all.
    if (increaseCallback) DelayedCall(CREDIT_DELAY, std::move(increaseCallback));
}

void SpreadIcons(int32_t count, const Prefab* iconTemplate, Transform* root, Vec3 start, Vec3 end,
                 std::string_view creditEvent, const BigInteger& amount) {
    FlyIcons(count, iconTemplate, root, start, end);
    auto& credits = PendingCredits();
    size_t slot = 0;
    while (slot < credits.size() && credits[slot].used)
        ++slot;
    if (slot == credits.size()) credits.emplace_back();
    credits[slot] = {creditEvent, amount, true};
    DelayedCall(CREDIT_DELAY, [slot] {
        PendingCredit& credit = PendingCredits()[slot];
        // Freed before the broadcast: a listener may start another burst.
        const std::string_view id = credit.eventId;
        const BigInteger paid = credit.amount;
        credit.used = false;
        EventManager::Instance().Broadcast(id, EventParam(paid));
    });
}

Routine PointCounterUp(BigInteger prevValue, BigInteger targetValue, Text* target,
                       std::function<void()> finishAction) {
    EventManager::Instance().Broadcast(EventId::COUNTER_UP_FINISH);
    BigInteger step = (targetValue - prevValue) / BigInteger(COUNT_FRAMES);
    if (step.IsZero()) step = BigInteger(1);
    BigInteger shown = prevValue;
    while (shown < targetValue) {
        shown += step;
        if (shown > targetValue) shown = targetValue;
        if (target) target->text = IntegerUtil::ConvertToAbbreviation(shown);
        co_await WaitForFrame();
    }
    if (finishAction) finishAction();
}

} // namespace edgefall::ShopUtil
