/*
 * Turns each spread event into one ShopUtil::SpreadIcons call, adding the icon, the end point and
 * the credit event of its currency. No total changes here: the amount is only passed on, to be
 * broadcast with the COUNTER_UP event. Listening lasts from Awake to OnDestroy, while the root is
 * looked up in Start.
 */
#include "ui/ShopUtilManager.h"

#include "core/EventIds.h"
#include "core/EventManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "ui/ShopUtil.h"

namespace edgefall {

void ShopUtilManager::Awake() {
    auto cb = [this](std::string_view id, const void*, const EventParam& p) { OnEvent(id, p); };
    EventManager::Instance().Listen(EventId::ADD_GOLD_WITH_SPREAD, this, cb);
    EventManager::Instance().Listen(EventId::ADD_RUBY_WITH_SPREAD, this, cb);
}

void ShopUtilManager::Start() {
    // A search that finds nothing leaves m_Root as it was set.
    if (GameObject* root = FindWithTag("RootUI")) m_Root = &root->transform();
}

void ShopUtilManager::OnDestroy() {
    // The callbacks capture this, so both must be gone before the component is.
    EventManager::Instance().Unlisten(EventId::ADD_GOLD_WITH_SPREAD, this);
    EventManager::Instance().Unlisten(EventId::ADD_RUBY_WITH_SPREAD, this);
}

void ShopUtilManager::OnEvent(std::string_view eventId, const EventParam& param) {
    if (eventId.empty()) return;
    // Null is checked inside each branch, so that the log can name the event that came without a
    // spread.
    const Spread* spread = param.AsSpread();
    if (eventId == EventId::ADD_GOLD_WITH_SPREAD) {
        if (!spread) return Log::Error("ShopUtilManager - ADD_GOLD_WITH_SPREAD needs a spread parameter");
        SpreadGold(spread->count, spread->position, spread->amount);
    } else if (eventId == EventId::ADD_RUBY_WITH_SPREAD) {
        if (!spread) return Log::Error("ShopUtilManager - ADD_RUBY_WITH_SPREAD needs a spread parameter");
        SpreadRuby(spread->count, spread->position, spread->amount);
    }
}

void ShopUtilManager::SpreadGold(int32_t iconsCount, Vec3 startPosition, const BigInteger& goldCount) {
    // A missing counter does not hold back the burst, which then ends at a default Vec3.
    const Vec3 end = m_GoldEnd ? m_GoldEnd->position() : Vec3{};
    ShopUtil::SpreadIcons(iconsCount, m_GoldIconTemplate, m_Root, startPosition, end,
                          EventId::COUNTER_UP_ADD_GOLD, goldCount);
}

void ShopUtilManager::SpreadRuby(int32_t iconsCount, Vec3 startPosition, const BigInteger& rubyCount) {
    const Vec3 end = m_RubyEnd ? m_RubyEnd->position() : Vec3{};
    ShopUtil::SpreadIcons(iconsCount, m_RubyIconTemplate, m_Root, startPosition, end,
                          EventId::COUNTER_UP_ADD_RUBY, rubyCount);
}

} // namespace edgefall
