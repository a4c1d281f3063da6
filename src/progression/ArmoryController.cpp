/*
 * Turns the database's slot records into list rows and carries out the gold purchases started from
 * them. Pressing a row leads through its action to ActOnRow, which picks a purchase by the slot's
 * current state; the record changes only in the callback handed to BuyGoldItem, which then updates
 * the affected row or rebuilds the list. Events and notation changes set a shared pending flag
 * that LateUpdate turns into a re-bind. Awake subscribes before Start fetches the records and
 * builds the first list.
 */
#include "progression/ArmoryController.h"

#include "app/SoundManager.h"
#include "battle/SwordController.h"
#include "battle/SwordProp.h"
#include "core/EventIds.h"
#include "core/EventManager.h"
#include "core/RunStats.h"
#include "data/ArmoryData.h"
#include "data/DatabaseManager.h"
#include "data/UserData.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "progression/ArmoryView.h"
#include "progression/CurrencyManager.h"
#include "progression/ForgePrices.h"
#include "ui/ListViewIconButtons.h"
#include "ui/ListViewIconButtonsArmoryItemDescription.h"
#include "ui/NotationRedraw.h"

#include <spdlog/fmt/fmt.h>

namespace edgefall {
namespace {

constexpr int MAX_LEVEL = SwordProp::MAX_LEVEL;

void PlayButtonClick() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonClick();
}

} // namespace

std::vector<ArmoryData>& ArmoryController::slots() {
    if (!m_ArmoryData) m_ArmoryData = &DatabaseManager::Instance().armoryData();
    return *m_ArmoryData;
}

// Returns a pointer into the record vector, or null after logging the caller's name when the index
// is out of range. The negative test comes first because a negative index cast to size_t would
// become a huge value. The pointer holds only while the vector is not reallocated, so the purchase
// callbacks look the slot up again.
ArmoryData* ArmoryController::SlotAt(int index, const char* caller) {
    auto& all = slots();
    if (index < 0 || size_t(index) >= all.size()) {
        Log::Error(fmt::format("ArmoryController::{} - no slot {}", caller, index));
        return nullptr;
    }
    return &all[size_t(index)];
}

void ArmoryController::Awake() {
    EventManager::Instance().Listen(
        EventId::UPDATE_ARMORY_NOTI, this,
        [this](std::string_view id, const void*, const EventParam& p) { OnEvent(id, p); });
    // Only the flag is set here, so a notation change and any notices in the same frame share one
    // re-bind in LateUpdate.
    RedrawOnNotationChange(this, [this] { m_RefreshPending = true; });
}

void ArmoryController::OnDestroy() {
    // The listener registered in Awake captures this, so it has to be removed before the component
    // is gone.
    EventManager::Instance().UnlistenAll(this);
}

void ArmoryController::Start() {
    m_ArmoryData = &DatabaseManager::Instance().armoryData();
    if (!m_SwordController) m_SwordController = FindObjectOfType<SwordController>(true);
    // An assigned list wins over the view's own. This has to precede BuildList, which hands its
    // rows to m_ListView.
    if (!m_ListView && m_View) m_ListView = m_View->m_ListView;
    UpdateArmoryNotiDot();
    BuildList();
}

void ArmoryController::ShowArmoryView(bool value) {
    if (m_View) m_View->Show(value);
    if (value) RefreshList();
}

void ArmoryController::UpdateListView() {
    // Counts only rebuilds asked for through this method; those from Start and from an unlock call
    // BuildList directly and are not counted.
    ++m_ListBuildCount;
    BuildList();
}

bool ArmoryController::PromotionAllowed(const ArmoryData& slot) {
    DatabaseManager& db = DatabaseManager::Instance();
    const E_Sword& weapon = slot.weapon();
    return slot.isUnlocked() && slot.level() >= MAX_LEVEL && weapon &&
           weapon.index() + 1 < db.GetTotalSwordCount() &&
           db.userData().level() >= weapon.f_upgradableUserLevel();
}

void ArmoryController::PrepareRow(ListViewIconButtonsArmoryItemDescription& row) {
    row.priceType(PriceType::GOLD);
    if (!row.isUnlocked()) {
        row.id("ARMORY_UNLOCK");
        row.price(row.unlockPrice());
        // With an unlock level of 5, a level 4 player gets a blocked button (4 < 5) and a level 5
        // player a usable one.
        row.purchased(DatabaseManager::Instance().userData().level() < row.unlockLevel());
    } else if (row.level() < MAX_LEVEL) {
        row.id("ARMORY_LEVEL_UP");
        row.price(ForgePrices::WeaponLevelUpPrice(row.weaponGrade, row.level(), row.priceGain));
        row.purchased(false);
    } else {
        row.id("ARMORY_UPGRADE");
        row.price(ForgePrices::WeaponPromotionPrice(row.weaponGrade, row.priceGain));
        const auto& all = DatabaseManager::Instance().armoryData();
        const int i = row.index();
        // The range tests run first, so an index without a record blocks the button and never
        // reaches the vector access.
        row.purchased(i < 0 || size_t(i) >= all.size() || !PromotionAllowed(all[size_t(i)]));
    }
}

// Decides from the slot record at the moment of the press, not from the row's id. The price is the
// one the row's action passes on. A slot that meets no condition is left alone, which is what
// makes a blocked row's press do nothing.
void ArmoryController::ActOnRow(int index, const BigInteger& price) {
    ArmoryData* slot = SlotAt(index, "ActOnRow");
    if (!slot) return;
    if (!slot->isUnlocked()) {
        if (DatabaseManager::Instance().userData().level() >= slot->unlockLevel())
            UnlockWeaponAtSlot(index, price);
    } else if (slot->level() < MAX_LEVEL) {
        LevelUpWeapon(index, price);
    } else if (PromotionAllowed(*slot)) {
        UpgradeWeaponAtSlot(index, price);
    }
}

void ArmoryController::BuildList() {
    m_Rows.clear();
    // The actions hold a handle instead of this, so a row that outlives the controller finds null
    // and does nothing.
    Handle<ArmoryController> self(this);
    for (ArmoryData& slot : slots()) {
        auto row = std::make_shared<ListViewIconButtonsArmoryItemDescription>(slot);
        PrepareRow(*row);
        const int index = row->index();
        row->action([self, index](PriceType, const BigInteger& price) {
            if (ArmoryController* c = self.get()) c->ActOnRow(index, price);
        });
        m_Rows.push_back(std::move(row));
        // The check follows the push, so the first closed slot is still listed with its unlock
        // offer. Slots open, open, closed, closed give three rows.
        if (!slot.isUnlocked()) break;
    }
    m_RefreshPending = false;
    if (!m_ListView) return;
    // Read before SetItems replaces the rows and put back afterwards, so a rebuild keeps the
    // player's place in the list.
    const float position = m_ListView->scrollPosition();
    m_ListView->SetItems(m_Rows);
    m_ListView->SetScrollPosition(position);
}

ListViewIconButtonsArmoryItemDescription* ArmoryController::RowAt(int index) const {
    if (index < 0 || size_t(index) >= m_Rows.size()) return nullptr;
    return dynamic_cast<ListViewIconButtonsArmoryItemDescription*>(m_Rows[size_t(index)].get());
}

// Re-binds the existing rows without recreating them. The view is preferred, and the list is
// refreshed directly only when there is no view.
void ArmoryController::RefreshList() {
    m_RefreshPending = false;
    if (m_View)
        m_View->Refresh();
    else if (m_ListView)
        m_ListView->Refresh();
}

void ArmoryController::LateUpdate() {
    // While the view is hidden the flag stays set, so the request is kept until the screen is
    // shown. Without a view the refresh goes ahead at once.
    if (m_RefreshPending && (!m_View || m_View->isShown())) RefreshList();
}

void ArmoryController::OnEvent(std::string_view eventId, const EventParam& param) {
    if (eventId != EventId::UPDATE_ARMORY_NOTI) return;
    m_RefreshPending = true;
    // A notice without a parameter refreshes the rows but leaves the dot alone. The pointer test
    // skips notices that arrive before the records have been fetched.
    if (!param.IsNone() && m_ArmoryData) UpdateArmoryNotiDot();
}

// Lights the dot as soon as one open slot has something affordable. Closed slots are skipped, so
// an affordable unlock does not light it.
void ArmoryController::UpdateArmoryNotiDot() {
    if (!m_NotiDot) return;
    DatabaseManager& db = DatabaseManager::Instance();
    const BigInteger& gold = db.userData().gold();
    const int userLevel = db.userData().level();
    const int swordCount = db.GetTotalSwordCount();
    bool show = false;
    for (const ArmoryData& slot : slots()) {
        if (!slot.isUnlocked()) continue;
        const E_Sword& weapon = slot.weapon();
        if (slot.level() < MAX_LEVEL) {
            // The level-up price without the slot's gain.
            show = gold >= ForgePrices::WeaponLevelUpPrice(weapon.index(), slot.level(), 1);
        } else {
            // At the top level the dot follows the slot's opening price, not the promotion's.
            show = weapon && userLevel >= weapon.f_upgradableUserLevel() && weapon.index() + 1 < swordCount &&
                   gold >= slot.unlockPrice();
        }
        // Stopping here keeps a later slot from overwriting a true result with false.
        if (show) break;
    }
    if (m_NotiDot->activeSelf() != show) m_NotiDot->SetActive(show);
}

void ArmoryController::AssignRandomBonus(ArmoryData& slot) {
    const float r = Random::Range(0.f, 1.f);
    // A draw of exactly 0.5 counts towards damage.
    if (0.5f >= r)
        slot.bonusDamageFactor(slot.bonusDamageFactor() + 1);
    else
        slot.bonusAttackSpeedFactor(slot.bonusAttackSpeedFactor() + 1);
}

void ArmoryController::UpdateWeaponProperties(int index) {
    if (m_SwordController) m_SwordController->LevelUpWeaponAtSlot(index);
    RefreshList();
}

CurrencyManager* ArmoryController::Currency() {
    CurrencyManager* currency = CurrencyManager::Instance();
    if (!currency) Log::Error("ArmoryController - no CurrencyManager in the scene");
    return currency;
}

void ArmoryController::LevelUpWeapon(int index, const BigInteger& price,
                                     std::function<void()> successCallback) {
    ArmoryData* slot = SlotAt(index, "LevelUpWeapon");
    // The top level is not offered: the row shows the promotion there.
    if (!slot || !slot->isUnlocked() || slot->level() >= MAX_LEVEL) return;
    CurrencyManager* currency = Currency();
    if (!currency) return;
    Handle<ArmoryController> self(this);
    // The level, the bonus and the row change only inside the callback, so nothing is altered
    // before BuyGoldItem runs it.
    currency->BuyGoldItem(
        price,
        [self, index, callback = std::move(successCallback)] {
            ArmoryController* c = self.get();
            if (!c) return;
            ArmoryData* s = c->SlotAt(index, "LevelUpWeapon");
            if (!s) return;
            if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonClickLevelUp();
            s->level(s->level() + 1);
            c->AssignRandomBonus(*s);
            if (ListViewIconButtonsArmoryItemDescription* row = c->RowAt(index)) {
                // The row takes over the raised level first, because PrepareRow chooses the offer
                // from the row's own values. Going from MAX_LEVEL - 1 to MAX_LEVEL turns the
                // level-up button into the promotion here.
                row->UpdateData(*s);
                PrepareRow(*row);
            }
            c->UpdateWeaponProperties(index);
            RunStats::Current().CountPurchase("ARMORY_LEVEL_UP");
            // Runs last, when the record, the row and the list already show the new level.
            if (callback) callback();
        },
        PlayButtonClick);
}

// Checks the slot's state and the last grade; the player level is checked by ActOnRow through
// PromotionAllowed before it calls this.
void ArmoryController::UpgradeWeaponAtSlot(int index, const BigInteger& price) {
    ArmoryData* slot = SlotAt(index, "UpgradeWeaponAtSlot");
    if (!slot || !slot->isUnlocked() || slot->level() < MAX_LEVEL ||
        DatabaseManager::Instance().IsMaxGrade(index))
        return;
    CurrencyManager* currency = Currency();
    if (!currency) return;
    Handle<ArmoryController> self(this);
    currency->BuyGoldItem(
        price,
        [self, index] {
            ArmoryController* c = self.get();
            if (!c) return;
            if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonClickUpgrade();
            // Exactly one of the two promotion calls runs; the database is called directly when
            // there is no sword controller.
            if (c->m_SwordController)
                c->m_SwordController->UpgradeWeaponAtSlot(index, true);
            else
                DatabaseManager::Instance().UpgradeWeapon(index);
            // Fetched after the promotion, so the row is filled from the record as it stands now.
            ArmoryData* s = c->SlotAt(index, "UpgradeWeaponAtSlot");
            if (ListViewIconButtonsArmoryItemDescription* row = c->RowAt(index); row && s) {
                row->UpdateData(*s);
                PrepareRow(*row);
            }
            c->RefreshList();
            RunStats::Current().CountPurchase("ARMORY_UPGRADE");
        },
        PlayButtonClick);
}

void ArmoryController::UnlockWeaponAtSlot(int index, const BigInteger& price) {
    ArmoryData* slot = SlotAt(index, "UnlockWeaponAtSlot");
    if (!slot || slot->isUnlocked()) return;
    CurrencyManager* currency = Currency();
    if (!currency) return;
    Handle<ArmoryController> self(this);
    currency->BuyGoldItem(
        price,
        [self, index] {
            ArmoryController* c = self.get();
            if (!c) return;
            ArmoryData* s = c->SlotAt(index, "UnlockWeaponAtSlot");
            if (!s) return;
            if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonClickUpgrade();
            // Must be set before BuildList, which stops at the first closed slot. Opening the
            // third slot of four makes the list grow from three rows to four, which is why the
            // rows are rebuilt here and not just updated.
            s->isUnlocked(true);
            c->BuildList();
            c->RefreshList();
            if (c->m_SwordController) c->m_SwordController->ReloadWeapons();
            RunStats::Current().CountPurchase("ARMORY_UNLOCK");
        },
        PlayButtonClick);
}

} // namespace edgefall
