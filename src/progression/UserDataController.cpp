/*
 * Applies changes of gold, rubies and experience to the player record and passes the result on.
 * Awake ties the ids in EVENTS to OnEvent, which checks the parameter type and picks the change;
 * UseGold and UseRuby are called directly and report whether the price could be paid. Ordinary
 * gold changes pass through SetGoldAndNotify, which writes the record, then the status bar, then
 * sends the two notification events. Experience goes to the level bar, whose callback leads to
 * OnLevelUp.
 */
#include "progression/UserDataController.h"

#include "core/EventIds.h"
#include "core/EventManager.h"
#include "core/RunStats.h"
#include "data/DatabaseManager.h"
#include "engine/Log.h"
#include "progression/ArmoryController.h"
#include "progression/LevelUpController.h"
#include "progression/UserDataArea.h"
#include "ui/LevelProgressBar.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

namespace edgefall {

namespace {
// Awake, OnDestroy and the error message in OnEvent share this table, so an id handled in OnEvent
// must be listed here to be listened to.
constexpr std::array<std::string_view, 8> EVENTS = {
    EventId::SET_GOLD,
    EventId::SET_RUBY,
    EventId::ADD_GOLD,
    EventId::ADD_RUBY,
    EventId::ADD_GOLD_WITH_FEEDBACK,
    EventId::ADD_EXP,
    EventId::COUNTER_UP_ADD_GOLD,
    EventId::COUNTER_UP_ADD_RUBY,
};
} // namespace

UserData& UserDataController::userData() {
    // Fetched on first use, so an event that comes between Awake and Start finds a record.
    if (!m_UserData) m_UserData = &DatabaseManager::Instance().userData();
    return *m_UserData;
}

void UserDataController::Awake() {
    for (std::string_view id : EVENTS)
        EventManager::Instance().Listen(
            id, this,
            [this](std::string_view eventId, const void*, const EventParam& p) { OnEvent(eventId, p); });
}

void UserDataController::Start() {
    m_UserData = &DatabaseManager::Instance().userData();
    // Sets the stored gold to itself, which fills the status bar and sends both notification
    // events with the starting total.
    UpdateGold(m_UserData->gold());
    UpdateRuby(m_UserData->ruby());
    UpdateLevel(m_UserData->level(), m_UserData->exp());
}

void UserDataController::OnDestroy() {
    for (std::string_view id : EVENTS)
        EventManager::Instance().Unlisten(id, this);
}

void UserDataController::SetGoldAndNotify(const BigInteger& gold, bool withFeedback) {
    userData().gold(gold);
    // Reads the total back from the record, so the bar shows what was stored.
    if (m_UserDataArea) m_UserDataArea->SetGold(userData().gold(), withFeedback);
    const EventParam total(userData().gold());
    EventManager::Instance().Broadcast(EventId::UPDATE_FORGE_NOTI, total);
    EventManager::Instance().Broadcast(EventId::UPDATE_ARMORY_NOTI, total);
}

void UserDataController::UpdateGold(const BigInteger& gold) {
    SetGoldAndNotify(gold, false);
}

void UserDataController::UpdateRuby(const BigInteger& ruby) {
    userData().ruby(ruby);
    if (m_UserDataArea) m_UserDataArea->SetRuby(userData().ruby());
}

void UserDataController::UpdateLevel(int level, int exp) {
    if (m_UserDataArea && m_UserDataArea->m_LevelProgressBar)
        m_UserDataArea->m_LevelProgressBar->Initialize(level, exp);
}

bool UserDataController::UseGold(const BigInteger& amount) {
    // Paying the exact total is allowed: 100 - 100 leaves 0 and succeeds, while 100 - 101 gives -1
    // and returns before anything changes.
    BigInteger left = userData().gold() - amount;
    if (left.Sign() < 0) return false;
    SetGoldAndNotify(left, false);
    return true;
}

bool UserDataController::UseRuby(const BigInteger& amount) {
    BigInteger left = userData().ruby() - amount;
    if (left.Sign() < 0) return false;
    UpdateRuby(left);
    return true;
}

void UserDataController::OnEvent(std::string_view eventId, const EventParam& param) {
    if (eventId.empty()) return;
    // Handled first because experience travels as an int, while the other events carry a big
    // number.
    if (eventId == EventId::ADD_EXP) {
        if (auto x = param.AsInt())
            AddExp(*x);
        else
            Log::Error("UserDataController - ADD_EXP needs an int parameter");
        return;
    }
    const BigInteger* x = param.AsBig();
    if (!x) {
        // Only a sender's mistake gets here; the game goes on.
        for (std::string_view id : EVENTS)
            if (id == eventId)
                Log::Error(
                    std::string("UserDataController - ").append(eventId).append(" needs a big parameter"));
        return;
    }
    if (eventId == EventId::ADD_GOLD) {
        SetGoldAndNotify(userData().gold() + *x, false);
    } else if (eventId == EventId::ADD_GOLD_WITH_FEEDBACK) {
        SetGoldAndNotify(userData().gold() + *x, true);
    } else if (eventId == EventId::SET_GOLD) {
        SetGoldAndNotify(*x, false);
    } else if (eventId == EventId::ADD_RUBY) {
        UpdateRuby(userData().ruby() + *x);
    } else if (eventId == EventId::SET_RUBY) {
        UpdateRuby(*x);
    } else if (eventId == EventId::COUNTER_UP_ADD_GOLD) {
        // A copy of the old total, since the count-up needs both ends and the record is
        // overwritten below.
        const BigInteger old = userData().gold();
        BigInteger target = old + *x;
        if (m_UserDataArea) m_UserDataArea->CounterUpGold(old, target);
        userData().gold(target);
    } else if (eventId == EventId::COUNTER_UP_ADD_RUBY) {
        const BigInteger old = userData().ruby();
        BigInteger target = old + *x;
        if (m_UserDataArea) m_UserDataArea->CounterUpRuby(old, target);
        userData().ruby(target);
    }
}

void UserDataController::AddExp(int exp) {
    // The stored total grows even at the highest level, so hours there would carry it past what
    // the field holds: it stops at the top instead of wrapping negative.
    const auto total = std::int64_t(userData().exp()) + exp;
    // Summed in 64 bits: 2147483600 + 100 would overflow an int, and is stored as 2147483647.
    userData().exp(int(std::clamp<std::int64_t>(total, std::numeric_limits<std::int32_t>::min(),
                                                std::numeric_limits<std::int32_t>::max())));
    LevelProgressBar* bar = m_UserDataArea ? m_UserDataArea->m_LevelProgressBar : nullptr;
    // The bar gets the gain, not the total, and reports the levels reached; without a bar the
    // experience is stored but no level-up follows.
    if (bar) bar->Add(exp, [this](int level) { OnLevelUp(level); });
}

void UserDataController::OnLevelUp(int level) {
    userData().level(level);
    ++RunStats::Current().levelUps;
    if (m_LevelUpController) m_LevelUpController->ShowLevelUp(level);
    if (m_ArmoryController) m_ArmoryController->UpdateListView();
    // Saved last, so the new level is in the record by then.
    DatabaseManager::Instance().Save();
}

} // namespace edgefall
