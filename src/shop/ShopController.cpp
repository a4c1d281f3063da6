/*
 * Connects the shop's rows to what they sell. Start corrects stored times, gives each known row
 * its Buy method by id, fills the list and resumes the gold and exp boost timers. A press runs the
 * row's action, and the Buy method hands price and a callback to CurrencyManager through Pay; the
 * goods are given only inside that callback. Timed offers stamp their time in ShopData, which the
 * rows read to show their wait, so the stamp has to be written before RefreshList.
 */
#include "shop/ShopController.h"

#include "app/AnalyticsManager.h"
#include "app/SoundManager.h"
#include "battle/BattleController.h"
#include "core/EventIds.h"
#include "core/EventManager.h"
#include "core/RunStats.h"
#include "core/TimeUtil.h"
#include "data/DatabaseManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "progression/CurrencyManager.h"
#include "shop/ShopView.h"
#include "stage/StageController.h"
#include "ui/ListViewIconButtons.h"
#include "ui/ListViewIconButtonsItemDescription.h"
#include "ui/NotationRedraw.h"
#include "ui/TimeText.h"

#include <string_view>

namespace edgefall {

// Looked up on first use, so the pointer need not have been set by Start.
ShopData& ShopController::shopData() {
    if (!m_ShopData) m_ShopData = &DatabaseManager::Instance().shopData();
    return *m_ShopData;
}

void ShopController::RefreshList() {
    if (m_View) m_View->Refresh();
}

// Shows the boost's area and hides it again when the timer ends. The time is in milliseconds. The
// callback holds a handle, since the area may be destroyed before the timer runs out.
void ShopController::StartBoostTimer(GameObject* area, TimeText* timer, double remainingMs) {
    if (area) area->SetActive(true);
    if (!timer) return;
    Handle<GameObject> areaHandle = area;
    timer->Initialize(remainingMs);
    timer->StartTimer([areaHandle] {
        if (GameObject* a = areaHandle.get()) a->SetActive(false);
    });
}

void ShopController::BindRows() {
    using Buy = void (ShopController::*)(PriceType, const BigInteger&);
    // The ids must match those of the row data and those ListViewIconShopItemComponent compares
    // with; a row whose id is not here is logged and gets no action.
    static constexpr std::pair<std::string_view, Buy> ACTIONS[] = {
        {"BUY_PRESS_ATTACK", &ShopController::BuyPressAttack},
        {"BUY_GOLD_BOOST", &ShopController::BuyGoldBoost},
        {"BUY_EXP_BOOST", &ShopController::BuyExpBoost},
        {"BUY_GEM_UP", &ShopController::BuyGetRuby},
        {"BUY_RESET_SKILL_DELAY", &ShopController::BuyResetSkillDelay},
        {"BUY_REBIRTH", &ShopController::BuyRebirth},
        {"BUY_GOLD1", &ShopController::BuyGold1},
        {"BUY_GOLD2", &ShopController::BuyGold2},
    };
    Handle<ShopController> self = this;
    for (const auto& row : m_Rows) {
        if (!row) continue;
        Buy buy = nullptr;
        // Runs through the whole table without a break; the ids are distinct, so at most one
        // matches.
        for (const auto& [id, fn] : ACTIONS)
            if (row->id() == id) buy = fn;
        if (!buy) {
            Log::Warning("ShopController::BindRows - no offer for the row id " + row->id());
            continue;
        }
        // The fixed prices are the row's own, not only its display's: a row never shown (out
        // of view, or headless) must not be bought for nothing through its data.
        if (row->id() == "BUY_REBIRTH")
            row->price(BigInteger(REBIRTH_PRICE));
        else if (row->id() == "BUY_GOLD1")
            row->price(BigInteger(GOLD1_PRICE));
        else if (row->id() == "BUY_GOLD2")
            row->price(BigInteger(GOLD2_PRICE));
        // The row keeps this action, so it holds a handle and a press does nothing once the
        // controller is gone.
        row->action([self, buy](PriceType type, const BigInteger& price) {
            if (ShopController* shop = self.get()) (shop->*buy)(type, price);
        });
    }
}

void ShopController::OnDestroy() {
    // Drops the listeners registered under this object, so that no event reaches it after its end.
    EventManager::Instance().UnlistenAll(this);
}

void ShopController::Start() {
    m_ShopData = &DatabaseManager::Instance().shopData();
    RedrawOnNotationChange(this, [this] { RefreshList(); });
    ShopData& shop = *m_ShopData;
    // One reading of the clock serves both the clamp and the remaining times, so a stamp pulled
    // back to now cannot leave more than its full duration.
    const double now = TimeUtil::CurrentMilliseconds();
    // Before the rows show their waits: a clock set back since an offer was taken must not
    // make it wait (or its boost run) longer than its own duration.
    shop.ClampFutureTimes(now);
    // Before SetItems, so the rows already carry their prices and actions when the list receives
    // them.
    BindRows();
    if (m_View && m_View->m_ListView) {
        m_View->m_ListView->Init();
        m_View->m_ListView->SetItems(m_Rows);
    }

    auto remaining = [now](double takenAt, int duration) {
        return ShopData::RemainingMs(takenAt, duration, now);
    };
    // A boost still within its duration gets its timer back with only the time that is left. An
    // expired one is skipped, and its area is not touched here.
    if (double left = remaining(shop.buyGoldBoostTime(), shop.goldBoostDuration); left > 0) {
        StartBoostTimer(m_GoldBoostTimerArea, m_GoldBoostTimer, left);
        shop.ActiveGoldBoost(); // on for its full duration from now
        RefreshList();
    }
    if (double left = remaining(shop.buyExpBoostTime(), shop.expBoostDuration); left > 0) {
        StartBoostTimer(m_ExpBoostTimerArea, m_ExpBoostTimer, left);
        shop.ActiveExpBoost();
        RefreshList();
    }
    // These two offers have a wait but no timer area, so only their rows need refreshing.
    if (remaining(shop.buyRubyGetTime(), shop.rubyGetDuration) > 0) RefreshList();
    if (remaining(shop.buyResetSkillCooltimeTime(), shop.resetSkillCooltimeDuration) > 0) RefreshList();
    // Press attack is not resumed after a restart: its flag stays off while its row waits.

    if (m_BattleController) {
        // These four calls run on every Start and depend on no stored offer time, only on a battle
        // controller being set.
        m_BattleController->ActiveInfiniteFastAttack();
        RefreshList();
        m_BattleController->ActiveInfiniteMonsterInc();
        RefreshList();
        m_BattleController->ActiveInfiniteFastFix();
        RefreshList();
        m_BattleController->ActiveInfiniteSpawnAxe();
        RefreshList();
    }
}

void ShopController::ShowView(bool value) {
    if (m_View) m_View->Show(value);
}

namespace {
// The one way to a purchase: without a CurrencyManager nothing is charged, and the callback is
// dropped, so nothing is given either.
void Pay(PriceType type, const BigInteger& price, const CurrencyManager::Callback& onSuccess) {
    if (CurrencyManager* currency = CurrencyManager::Instance()) currency->BuyItem(type, price, onSuccess);
}
} // namespace

// The pattern for timed boosts: count the purchase, stamp the time, switch the effect on, show its
// timer, refresh the rows.
void ShopController::BuyPressAttack(PriceType type, const BigInteger& price) {
    Pay(type, price, [this] {
        RunStats::Current().CountPurchase("BUY_PRESS_ATTACK");
        shopData().buyPressAttackTime(TimeUtil::CurrentMilliseconds());
        shopData().ActivePressAttack();
        // Durations are kept in seconds and the timer takes milliseconds: 600 would become 600000.
        StartBoostTimer(m_PressAttackTimerArea, m_PressAttackTimer, shopData().pressAttackDuration * 1000.0);
        RefreshList();
    });
}

void ShopController::BuyGoldBoost(PriceType type, const BigInteger& price) {
    // Sent before the payment, so it counts presses, including those whose payment does not
    // succeed.
    AnalyticsManager::Instance().Event("ads_gold_boost");
    Pay(type, price, [this] {
        RunStats::Current().CountPurchase("BUY_GOLD_BOOST");
        shopData().buyGoldBoostTime(TimeUtil::CurrentMilliseconds());
        shopData().ActiveGoldBoost();
        StartBoostTimer(m_GoldBoostTimerArea, m_GoldBoostTimer, shopData().goldBoostDuration * 1000.0);
        RefreshList();
    });
}

void ShopController::BuyExpBoost(PriceType type, const BigInteger& price) {
    AnalyticsManager::Instance().Event("ads_exp_boost");
    Pay(type, price, [this] {
        RunStats::Current().CountPurchase("BUY_EXP_BOOST");
        // Stamped before the refresh: with the old stamp the row would offer the boost again at
        // once.
        shopData().buyExpBoostTime(TimeUtil::CurrentMilliseconds());
        shopData().ActiveExpBoost();
        StartBoostTimer(m_ExpBoostTimerArea, m_ExpBoostTimer, shopData().expBoostDuration * 1000.0);
        RefreshList();
    });
}

// Gives the rubies once per success and starts a wait, but runs no boost and no timer area.
void ShopController::BuyGetRuby(PriceType type, const BigInteger& price) {
    AnalyticsManager::Instance().Event("ads_get_ruby");
    Pay(type, price, [this] {
        RunStats::Current().CountPurchase("BUY_GEM_UP");
        shopData().buyRubyGetTime(TimeUtil::CurrentMilliseconds());
        // The balance is not changed here; the broadcast carries the amount and the number of
        // icons, and adding the rubies is left to its listeners.
        EventManager::Instance().Broadcast(
            EventId::ADD_RUBY_WITH_SPREAD,
            EventParam::MakeSpread(Vec3{}, BigInteger(GET_RUBY_AMOUNT), GET_RUBY_ICONS));
        RefreshList();
    });
}

// In effect this refills the max damage dungeon's tickets; no skill is touched here.
void ShopController::BuyResetSkillDelay(PriceType type, const BigInteger& price) {
    Pay(type, price, [this] {
        RunStats::Current().CountPurchase("BUY_RESET_SKILL_DELAY");
        shopData().buyResetSkillCooltimeTime(TimeUtil::CurrentMilliseconds());
        DungeonData& dungeon = DatabaseManager::Instance().maxDamageDungeonData();
        // The regeneration time is cleared along with the refill. The count is set to
        // REFILL_TICKETS, not raised by it, so tickets still held do not add up.
        dungeon.allTicketsRegenTime(0);
        dungeon.ticketsCount(REFILL_TICKETS);
        RefreshList();
    });
}

// Stamps no time, so the offer has no wait. The shop is closed before the stage loads, and the
// rows are not refreshed here.
void ShopController::BuyRebirth(PriceType type, const BigInteger& price) {
    Pay(type, price, [this] {
        RunStats::Current().CountPurchase("BUY_REBIRTH");
        if (SoundManager* sound = SoundManager::Instance())
            sound->PlayUIEffect("ui_click_upgrade", SoundThrottle::NO_LIMIT);
        ShowView(false);
        if (m_StageController) m_StageController->LoadRebirthStage();
    });
}

// A pack for a fixed price: no stamp is written, so it can be bought again right away. As with the
// rubies, the gold travels in the broadcast.
void ShopController::BuyGold1(PriceType type, const BigInteger& price) {
    Pay(type, price, [this] {
        RunStats::Current().CountPurchase("BUY_GOLD1");
        EventManager::Instance().Broadcast(
            EventId::ADD_GOLD_WITH_SPREAD,
            EventParam::MakeSpread(Vec3{}, BigInteger(GOLD1_AMOUNT), GOLD1_ICONS));
        RefreshList();
    });
}

// Works like BuyGold1, with its own amount and icon count; the price comes from the row, where
// BindRows put it.
void ShopController::BuyGold2(PriceType type, const BigInteger& price) {
    Pay(type, price, [this] {
        RunStats::Current().CountPurchase("BUY_GOLD2");
        EventManager::Instance().Broadcast(
            EventId::ADD_GOLD_WITH_SPREAD,
            EventParam::MakeSpread(Vec3{}, BigInteger(GOLD2_AMOUNT), GOLD2_ICONS));
        RefreshList();
    });
}

} // namespace edgefall
