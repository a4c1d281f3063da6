/*
 * Turns drop events into items thrown from the scene's pool. Ordinary drops go through
 * DropSingleItem, which draws a landing point and a box kind and then fills the box, while fever
 * and reward drops name their template directly. All of them meet in Throw, and the automatic
 * collection is scheduled only once the reward is in the box. The fever events just set flags,
 * which are read through the getters and not consulted by the drops here.
 */
#include "battle/ItemDropper.h"

#include "app/AnalyticsManager.h"
#include "battle/GoldBox.h"
#include "battle/RubyBox.h"
#include "battle/TouchableItem.h"
#include "core/EventIds.h"
#include "core/EventManager.h"
#include "core/Utility.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "ui/ObjectPool.h"

#include <array>

namespace edgefall {

namespace {
constexpr std::array<std::string_view, 8> EVENTS = {
    EventId::DROP_ITEM_SINGLE,       EventId::DROP_ITEM_MULTIPLE,      EventId::DROP_ITEM_REWARD,
    EventId::DROP_ITEM_FEVER,        EventId::START_FEVER_MODE,        EventId::END_FEVER_MODE,
    EventId::ENABLE_DROP_FEVER_ITEM, EventId::DISABLE_DROP_FEVER_ITEM,
};
} // namespace

void ItemDropper::Awake() {
    // The callback holds a bare pointer to this component, so it is registered under that pointer
    // and OnDestroy removes every listener by it.
    auto cb = [this](std::string_view id, const void*, const EventParam& p) { OnEvent(id, p); };
    for (std::string_view id : EVENTS)
        EventManager::Instance().Listen(id, this, cb);
}

void ItemDropper::Start() {
    // Boxes come and go all through a battle: they are taken from the scene's pool, not made.
    if (ObjectPool* pool = ObjectPool::Instance()) {
        pool->Reserve(m_GoldBoxPrefab, POOLED_GOLD_BOXES);
        pool->Reserve(m_RubyBoxPrefab, POOLED_OTHER_ITEMS);
        pool->Reserve(m_FeverItemPrefab, POOLED_OTHER_ITEMS);
        pool->Reserve(m_ItemTextPrefab, POOLED_ITEM_TEXTS);
    }
}

void ItemDropper::OnDestroy() {
    EventManager::Instance().UnlistenAll(this);
}

void ItemDropper::OnEvent(std::string_view id, const EventParam& param) {
    if (id.empty()) return;
    if (id == EventId::DROP_ITEM_SINGLE) {
        // Cleared before the payload is looked at, so even a request without a pair resets the
        // flag.
        m_AlreadyDropFeverItem = false;
        const BigPair* pair = param.AsPair();
        if (!pair) return;
        // A single drop with neither gold nor ruby throws nothing; the multiple and reward drops
        // make no such check.
        if (pair->gold > 0 || pair->ruby > 0) DropSingleItem(pair->gold, pair->ruby);
    } else if (id == EventId::DROP_ITEM_MULTIPLE) {
        m_AlreadyDropFeverItem = false;
        if (const BigPair* pair = param.AsPair()) DropItems(pair->gold, pair->ruby);
    } else if (id == EventId::DROP_ITEM_REWARD) {
        m_AlreadyDropFeverItem = true;
        if (const BigPair* pair = param.AsPair()) DropReward(pair->gold, pair->ruby);
    } else if (id == EventId::DROP_ITEM_FEVER) {
        DropFeverItem();
    } else if (id == EventId::START_FEVER_MODE) {
        m_NowFeverMode = true;
    } else if (id == EventId::END_FEVER_MODE) {
        m_NowFeverMode = false;
    } else if (id == EventId::ENABLE_DROP_FEVER_ITEM) {
        m_CanDropFeverItem = true;
    } else if (id == EventId::DISABLE_DROP_FEVER_ITEM) {
        m_CanDropFeverItem = false;
    }
}

void ItemDropper::DropItems(const BigInteger& totalGold, const BigInteger& totalRuby) {
    const int n = Random::Range(2, 4);
    // Whole division: 100 gold over 3 boxes puts 33 in each gold box. The kind is drawn per box,
    // and a ruby box carries rubies in place of its gold share.
    const BigInteger each = totalGold / n;
    for (int i = 0; i < n; ++i)
        DropSingleItem(each, totalRuby);
}

const Prefab* ItemDropper::SelectItemBoxPrefab(const BigInteger& totalGold, const BigInteger& totalRuby) {
    // Drawn before the ruby amount is checked, so each selection uses one draw whether or not
    // there are rubies.
    const bool lucky = Utility::CheckProbability(RUBY_BOX_PROBABILITY);
    if (lucky && totalRuby > 0) return m_RubyBoxPrefab;
    if (!(totalGold > 0)) AnalyticsManager::Instance().CrashLog(BOTH_ZERO_MESSAGE);
    // Gold is the fallback kind, returned even when there is no gold to put in.
    return m_GoldBoxPrefab;
}

Vec3 ItemDropper::LandingPoint(float heightMin, float heightMax) {
    // The sideways position is spread around world zero; only height and depth follow the
    // reference point, which is this object when none is set.
    const float x = Random::Range(-LANDING_HALF_WIDTH, LANDING_HALF_WIDTH);
    const float offset = Random::Range(heightMin, heightMax);
    const Vec3 ref = m_DropPosition ? m_DropPosition->position() : transform().position();
    return {x, ref.y + offset, ref.z};
}

TouchableItem* ItemDropper::Throw(const Prefab* prefab, Vec3 landing) {
    if (!prefab) {
        Log::Error("ItemDropper::Throw - no item template");
        return nullptr;
    }
    Transform* spawn = m_SpwanPosition ? m_SpwanPosition : &transform();
    GameObject* go = ObjectPool::Spawn(*prefab, spawn);
    TouchableItem* item = go ? go->GetComponent<TouchableItem>() : nullptr;
    if (!item) {
        Log::Error("ItemDropper::Throw - the template has no TouchableItem");
        // An item of the wrong make goes back to the pool instead of staying under the spawn
        // point.
        if (go) ObjectPool::Despawn(go);
        return nullptr;
    }
    item->Drop(spawn->position(), landing, nullptr);
    return item;
}

TouchableItem* ItemDropper::DropSingleItem(const BigInteger& totalGold, const BigInteger& totalRuby) {
    // The landing point is drawn before the kind; swapping the two would change what later draws
    // give.
    const Vec3 landing = LandingPoint(BOX_HEIGHT_MIN, BOX_HEIGHT_MAX);
    const Prefab* prefab = SelectItemBoxPrefab(totalGold, totalRuby);
    TouchableItem* item = Throw(prefab, landing);
    if (!item) return nullptr;
    // The reward follows the component found on the item, not the template that was asked for.
    if (auto* gold = dynamic_cast<GoldBox*>(item))
        gold->AssignReward(totalGold);
    else if (auto* ruby = dynamic_cast<RubyBox*>(item); ruby && totalRuby > 0)
        ruby->AssignReward(totalRuby);
    item->ScheduleAutoCollect();
    return item;
}

void ItemDropper::DropFeverItem() {
    TouchableItem* item = Throw(m_FeverItemPrefab, LandingPoint(FEVER_HEIGHT_MIN, FEVER_HEIGHT_MAX));
    if (item) item->ScheduleAutoCollect();
}

void ItemDropper::DropReward(const BigInteger& gold, const BigInteger& ruby) {
    // The two throws are independent, so a missing gold template does not hold back the ruby box.
    if (TouchableItem* item = Throw(m_GoldBoxPrefab, LandingPoint(FEVER_HEIGHT_MIN, FEVER_HEIGHT_MAX))) {
        if (auto* box = dynamic_cast<GoldBox*>(item)) box->AssignReward(gold);
        item->ScheduleAutoCollect();
    }
    if (TouchableItem* item = Throw(m_RubyBoxPrefab, LandingPoint(FEVER_HEIGHT_MIN, FEVER_HEIGHT_MAX))) {
        if (auto* box = dynamic_cast<RubyBox*>(item)) box->AssignReward(ruby);
        item->ScheduleAutoCollect();
    }
}

} // namespace edgefall
