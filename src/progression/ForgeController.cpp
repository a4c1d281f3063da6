/*
 * Turns a press on a forge row into a paid upgrade. The row's action calls an Upgrade method,
 * which pays through the CurrencyManager; the success callback raises the level in the forge
 * record, and UpdateSwordProperties then passes the record to the swords, prices the rows again
 * and refreshes the list. Event notices take a cheaper path: they set a flag that LateUpdate turns
 * into at most one refresh per frame.
 */
#include "progression/ForgeController.h"

#include "app/SoundManager.h"
#include "battle/SwordController.h"
#include "battle/SwordPropCalculator.h"
#include "core/EventIds.h"
#include "core/EventManager.h"
#include "core/RunStats.h"
#include "data/DatabaseManager.h"
#include "data/ForgeData.h"
#include "data/UserData.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "progression/CurrencyManager.h"
#include "progression/ForgePrices.h"
#include "progression/ForgeView.h"
#include "progression/ListViewIconForgeItemComponent.h"
#include "ui/ListViewIconButtons.h"
#include "ui/NotationRedraw.h"

namespace edgefall {
namespace {

void PlayUpgradeSound() {
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlayUIEffect("ui_click_upgrade", SoundThrottle::NO_LIMIT);
}

} // namespace

ForgeData& ForgeController::forgeData() {
    // Fetched on demand, so an upgrade or a dot update called before Start still finds the record.
    if (!m_ForgeData) m_ForgeData = &DatabaseManager::Instance().forgeData();
    return *m_ForgeData;
}

void ForgeController::Awake() {
    EventManager::Instance().Listen(
        EventId::UPDATE_FORGE_NOTI, this,
        [this](std::string_view id, const void*, const EventParam& p) { OnEvent(id, p); });
    // Only marks the list as stale; LateUpdate does the refresh, together with any other request
    // of that frame.
    RedrawOnNotationChange(this, [this] { m_RefreshPending = true; });
}

void ForgeController::OnDestroy() {
    EventManager::Instance().UnlistenAll(this);
}

void ForgeController::Start() {
    m_ForgeData = &DatabaseManager::Instance().forgeData();
    if (!m_SwordController) m_SwordController = FindObjectOfType<SwordController>(true);
    // The sword controller counts axe grades from 0 in every scene; the saved grade is where the
    // next upgrade must go on from, or buying after a restart would lower the record.
    if (m_SwordController && m_SwordController->m_CurrSwordIdx < m_ForgeData->spawnAxeLevel())
        m_SwordController->m_CurrSwordIdx = m_ForgeData->spawnAxeLevel();
    // The actions are bound before the list receives the rows, and the last call of Start prices
    // the rows and refreshes the list once everything is in place.
    BindActions();
    if (m_ForgeView && m_ForgeView->m_ListView) m_ForgeView->m_ListView->SetItems(m_Rows);
    UpdateForgeNotiDot();
    UpdateSwordProperties();
}

void ForgeController::BindActions() {
    using Action = void (ForgeController::*)(PriceType, const BigInteger&);
    struct Binding {
        std::string_view id;
        Action action;
    };
    // The ids must match those of the authored rows exactly. A new kind of row needs an entry
    // here, or it stays without an action and is only logged.
    static constexpr Binding BINDINGS[] = {
        {"CRITICAL_UPGRADE", &ForgeController::UpgradeCritialProb},
        {"UPGRADE_DAMAGE_AXE", &ForgeController::UpgradeAxeDamage},
        {"UPGRADE_ADDITIONAL_GOLD", &ForgeController::UpgradeAdditionalGold},
        {"UPGRADE_SPAWN_AXE", &ForgeController::UpgradeSpawnAxe},
        {"FAST_ATTACK_TIME", &ForgeController::UpgradeFastAttackDuration},
        {"MONSTER_INC", &ForgeController::UpgradeMonsterIncDuration},
        {"FAST_FIX", &ForgeController::UpgradeFastFixDuration},
        {"SPAWN_AXE", &ForgeController::UpgradeSpawnAxeDuration},
    };
    for (const auto& row : m_Rows) {
        if (!row) continue;
        bool bound = false;
        for (const Binding& b : BINDINGS) {
            if (row->id() != b.id) continue;
            const Action action = b.action;
            // The controller lives as long as the scene's rows; the handle guards a late click.
            Handle<ForgeController> self(this);
            row->action([self, action](PriceType type, const BigInteger& price) {
                if (ForgeController* c = self.get()) (c->*action)(type, price);
            });
            bound = true;
            break;
        }
        if (!bound) Log::Warning("ForgeController::BindActions - a row with no upgrade: " + row->id());
    }
}

void ForgeController::ShowView(bool value) {
    if (m_ForgeView) m_ForgeView->Show(value);
    // Opening refreshes at once, even with nothing pending, because notices that came while the
    // screen was hidden were held back.
    if (value) RefreshList();
}

void ForgeController::RefreshList() {
    // Cleared here and not in LateUpdate, so a direct refresh also settles a pending request
    // instead of being repeated at the end of the frame.
    m_RefreshPending = false;
    if (m_ForgeView) m_ForgeView->Refresh();
}

void ForgeController::LateUpdate() {
    // While the view is hidden the flag stays set and waits. With no view at all, RefreshList
    // merely clears it.
    if (m_RefreshPending && (!m_ForgeView || m_ForgeView->isShown())) RefreshList();
}

void ForgeController::OnEvent(std::string_view eventId, const EventParam& param) {
    if (eventId != EventId::UPDATE_FORGE_NOTI) return;
    m_RefreshPending = true;
    // A notice without a parameter only marks the list. The dot is worked out again for notices
    // that carry one, and not before the record has been fetched.
    if (!param.IsNone() && m_ForgeData) UpdateForgeNotiDot();
}

void ForgeController::UpdateForgeNotiDot() {
    if (!m_NotiDot) return;
    // The two price functions count differently: the axe price takes the present grade, the
    // critical price the level to be bought. At critical level 4, gold is compared with the price
    // for 5. Gold equal to either price lights the dot.
    const ForgeData& forge = forgeData();
    const BigInteger& gold = DatabaseManager::Instance().userData().gold();
    // The axe price read off its row: this runs on every hit's gold notice.
    const bool show = gold >= ForgePrices::SpawnAxeGradePrice(forge.spawnAxeLevel()) ||
                      gold >= SwordPropCalculator::CriticalPrice(forge.criticalPropLevel() + 1);
    // The object is switched only on a real change, since this check runs very often.
    if (m_NotiDot->activeSelf() != show) m_NotiDot->SetActive(show);
}

// The order matters: the row prices must be updated before RefreshList, or the list would show the
// old ones.
void ForgeController::UpdateSwordProperties() {
    if (m_SwordController) m_SwordController->UpdateProperties(forgeData());
    for (const auto& row : m_Rows)
        if (row) ListViewIconForgeItemComponent::UpdatePrice(*row);
    RefreshList();
}

// The getter and setter of a level share one name in ForgeData; the two parameter types here pick
// the right overload, which is why callers pass the same expression twice. The kind is captured as
// a string_view and must outlive the purchase, as the callers' literals do.
void ForgeController::BuyLevel(PriceType type, const BigInteger& price, std::string_view kind,
                               int (ForgeData::*get)() const, void (ForgeData::*set)(int),
                               UpgradeSound sound) {
    // A finished row cannot be pressed; a direct call (the spender) must not pass the top either.
    if ((forgeData().*get)() >= ForgePrices::MAX_FORGE_LEVEL) return;
    // The level limit was tested before this point, so a finished upgrade costs nothing.
    CurrencyManager* currency = CurrencyManager::Instance();
    if (!currency) {
        Log::Error("ForgeController - no CurrencyManager in the scene");
        return;
    }
    Handle<ForgeController> self(this);
    // Everything below runs only after a successful payment. The record is fetched again inside
    // the callback, and the level goes up by one from its value at that moment, for example from 3
    // to 4.
    currency->BuyItem(type, price, [self, kind, get, set, sound] {
        ForgeController* c = self.get();
        if (!c) return;
        if (sound == UpgradeSound::BeforeLevel) PlayUpgradeSound();
        ForgeData& forge = c->forgeData();
        (forge.*set)((forge.*get)() + 1);
        if (sound == UpgradeSound::AfterLevel) PlayUpgradeSound();
        // Must follow the raised level, since it hands that level to the swords and sets the next
        // price.
        c->UpdateSwordProperties();
        RunStats::Current().CountPurchase(kind);
    });
}

void ForgeController::UpgradeCritialProb(PriceType type, const BigInteger& price) {
    BuyLevel(type, price, "CRITICAL_UPGRADE", &ForgeData::criticalPropLevel, &ForgeData::criticalPropLevel,
             UpgradeSound::BeforeLevel);
}

void ForgeController::UpgradeAxeDamage(PriceType type, const BigInteger& price) {
    BuyLevel(type, price, "UPGRADE_DAMAGE_AXE", &ForgeData::axeDamageLevel, &ForgeData::axeDamageLevel,
             UpgradeSound::AfterLevel);
}

void ForgeController::UpgradeAdditionalGold(PriceType type, const BigInteger& price) {
    BuyLevel(type, price, "UPGRADE_ADDITIONAL_GOLD", &ForgeData::additionalGoldLevel,
             &ForgeData::additionalGoldLevel, UpgradeSound::AfterLevel);
}

void ForgeController::UpgradeFastAttackDuration(PriceType type, const BigInteger& price) {
    BuyLevel(type, price, "FAST_ATTACK_TIME", &ForgeData::fastAttackLevel, &ForgeData::fastAttackLevel,
             UpgradeSound::None);
}

void ForgeController::UpgradeMonsterIncDuration(PriceType type, const BigInteger& price) {
    BuyLevel(type, price, "MONSTER_INC", &ForgeData::monsterIncLevel, &ForgeData::monsterIncLevel,
             UpgradeSound::None);
}

void ForgeController::UpgradeFastFixDuration(PriceType type, const BigInteger& price) {
    BuyLevel(type, price, "FAST_FIX", &ForgeData::fastFixLevel, &ForgeData::fastFixLevel, UpgradeSound::None);
}

void ForgeController::UpgradeSpawnAxeDuration(PriceType type, const BigInteger& price) {
    BuyLevel(type, price, "SPAWN_AXE", &ForgeData::spawnAxeDurationLevel, &ForgeData::spawnAxeDurationLevel,
             UpgradeSound::None);
}

// Does not use BuyLevel, because its limit is the number of swords and the sword controller must
// move up a grade as well. Grades count from 0: with 30 swords, grade 28 can still rise to 29, but
// at 29 the test 29 + 1 >= 30 returns before any payment.
void ForgeController::UpgradeSpawnAxe(PriceType type, const BigInteger& price) {
    // The row cannot be pressed at the last grade; a stray call (the spender) buys nothing.
    if (forgeData().spawnAxeLevel() + 1 >= DatabaseManager::Instance().GetTotalSwordCount()) return;
    CurrencyManager* currency = CurrencyManager::Instance();
    if (!currency) {
        Log::Error("ForgeController - no CurrencyManager in the scene");
        return;
    }
    Handle<ForgeController> self(this);
    currency->BuyItem(type, price, [self] {
        ForgeController* c = self.get();
        if (!c) return;
        ForgeData& forge = c->forgeData();
        forge.spawnAxeLevel(forge.spawnAxeLevel() + 1);
        // The sword controller keeps its own grade, which Start brought up to the saved one; both
        // must rise together.
        if (c->m_SwordController) c->m_SwordController->UpgradeSpawnAxe();
        c->UpdateSwordProperties();
        EventManager& events = EventManager::Instance();
        // This comes back to OnEvent without a parameter, so it marks the list for another refresh
        // and leaves the dot alone.
        events.Broadcast(EventId::UPDATE_FORGE_NOTI);
        // Makes the armory's price dots compare the gold left after this purchase.
        events.Broadcast(EventId::UPDATE_ARMORY_NOTI);
        RunStats::Current().CountPurchase("UPGRADE_SPAWN_AXE");
    });
}

} // namespace edgefall
