/*
 * Turns saved armory and forge data into stats for the main swords, the spawned axes and the touch
 * sword, then passes them targets, swings, repairs and modes. CreateSword sets up the starting
 * state: it settles m_CurrSwordIdx, which the axe builds read, and later upgrades rebuild from the
 * database. Main swords take armory stats through the builder first and forge stats second. Battle
 * actions go to active swords, while modes and delay resets are written to hidden ones too.
 * m_IsChangingScene holds back swings, repairs and touches, but not targeting.
 */
#include "battle/SwordController.h"

#include "battle/BattleSound.h"
#include "battle/ICollectionBook.h"
#include "battle/Sword.h"
#include "battle/SwordBuilder.h"
#include "battle/SwordPropCalculator.h"
#include "core/EventIds.h"
#include "core/EventManager.h"
#include "data/ArmoryData.h"
#include "data/DatabaseManager.h"
#include "data/ForgeData.h"
#include "data/SwordData.h"
#include "data/UserData.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

#include <spdlog/fmt/fmt.h>

namespace edgefall {
namespace {

// Awake and OnDestroy both walk this list, so an id added here is also released; it still needs
// its own branch in OnEvent.
constexpr std::string_view LISTENED[] = {EventId::ENABLE_ATTACK, EventId::DISABLE_ATTACK,
                                         EventId::START_FEVER_MODE, EventId::END_FEVER_MODE};

} // namespace

// Asks for activeInHierarchy, so a sword under a hidden parent counts as inactive too.
bool SwordController::IsActive(const Sword* sword) {
    return sword && !sword->isDestroying() && sword->gameObject().activeInHierarchy();
}

void SwordController::Awake() {
    EventManager& events = EventManager::Instance();
    for (std::string_view id : LISTENED)
        events.Listen(id, this, [this](std::string_view eventId, const void*, const EventParam& param) {
            OnEvent(eventId, param);
        });
}

void SwordController::OnDestroy() {
    EventManager& events = EventManager::Instance();
    // The callbacks capture this, so they must be gone before the component is.
    for (std::string_view id : LISTENED)
        events.Unlisten(id, this);
}

void SwordController::OnEvent(std::string_view id, const EventParam&) {
    if (id.empty()) return;
    if (id == EventId::ENABLE_ATTACK)
        m_IsChangingScene = false;
    else if (id == EventId::DISABLE_ATTACK)
        m_IsChangingScene = true;
    else if (id == EventId::START_FEVER_MODE)
        AllCriticalMode(true);
    else if (id == EventId::END_FEVER_MODE)
        AllCriticalMode(false);
}

// ---- Build and rebuild ----

void SwordController::RebuildMainSwords() {
    if (!m_Builder) {
        Log::Error("SwordController - no SwordBuilder set");
        return;
    }
    DatabaseManager& db = DatabaseManager::Instance();
    // The builder refills durability and calls Appear on each unlocked slot's sword, so a rebuild
    // also ends repairs under way on slots that did not change.
    m_Builder->Build(m_Swords, db.armoryData());
    // The forge's levels are part of every main sword's stats; a rebuilt sword takes them again.
    UpdateProperties(db.forgeData());
}

void SwordController::CreateSword() {
    // The axe grade bought in the forge is saved; starting again from 0 would let the next
    // purchase write a lower grade over it.
    const int swordCount = DatabaseManager::Instance().GetTotalSwordCount();
    const int bought = DatabaseManager::Instance().forgeData().spawnAxeLevel();
    // With 10 definitions, index 0 and a saved grade of 4 give 4, while a saved grade of 12 is
    // held at 9. An empty table is skipped because std::clamp needs an upper bound no lower than
    // 0.
    if (swordCount > 0) m_CurrSwordIdx = std::clamp(std::max(m_CurrSwordIdx, bought), 0, swordCount - 1);
    RebuildMainSwords();
    BuildSubAxes();
    InitFixGauges();
    // A main sword beyond MAX_SLOTS keeps its m_StatSource, which is -1 (no statistics) by
    // default.
    for (size_t i = 0; i < m_Swords.size(); ++i)
        if (m_Swords[i] && i < size_t(StatSource::MAX_SLOTS)) m_Swords[i]->m_StatSource = int(i);
    for (Sword* axe : m_SubSwords)
        if (axe) axe->m_StatSource = StatSource::AXES;
    if (m_TouchSword) m_TouchSword->m_StatSource = StatSource::TOUCH;
}

void SwordController::BuildSubAxes() {
    if (!m_Builder) return;
    int highest = 0;
    // Weapons 2, 5 and 3 give 5 here; with m_CurrSwordIdx at 4 the axes take definition 5, with 7
    // they take 7.
    for (const ArmoryData& slot : DatabaseManager::Instance().armoryData())
        highest = std::max(highest, slot.weapon().index());
    // The axes follow the best weapon of the armory, but never fall below the grade the forge sold.
    m_Builder->Build(m_SubSwords, std::max(highest, m_CurrSwordIdx), false);
}

void SwordController::UnlockSwordDefinition(int swordIdx, bool showUnlock) {
    SwordData data = DatabaseManager::Instance().FindSwordDataAt(swordIdx);
    // A definition already marked stops here, so neither the notice nor the book entry is
    // repeated.
    if (data.isUnlocked()) return;
    data.isUnlocked(true);
    if (!showUnlock) return;
    if (m_UnlockViewController) m_UnlockViewController->ShowSwordUnlock(data.info);
    if (m_BookController) m_BookController->UnlockWeapon(data.info.index);
}

void SwordController::UpgradeWeaponAtSlot(int idx, bool showUnlock) {
    ArmoryData* slot = DatabaseManager::Instance().UpgradeWeapon(idx);
    if (!slot) return;
    UnlockSwordDefinition(slot->weapon().index(), showUnlock);
    RebuildMainSwords();
    // The upgraded weapon may now be the best of the armory, which the axes follow.
    BuildSubAxes();
    ResetFixGaugeAtSlot(idx);
}

void SwordController::LevelUpWeaponAtSlot(int weaponIdx) {
    auto& slots = DatabaseManager::Instance().armoryData();
    // Swords and slots are separate lists that may differ in length, so the index is checked
    // against both.
    if (weaponIdx < 0 || size_t(weaponIdx) >= m_Swords.size() || size_t(weaponIdx) >= slots.size()) {
        Log::Error(fmt::format("SwordController::LevelUpWeaponAtSlot - no slot {}", weaponIdx));
        return;
    }
    if (Sword* sword = m_Swords[size_t(weaponIdx)])
        sword->UpdatePropUsingArmoryData(slots[size_t(weaponIdx)]);
}

void SwordController::ReloadWeapons() {
    RebuildMainSwords();
    InitFixGauges();
}

void SwordController::UpgradeSpawnAxe() {
    m_CurrSwordIdx += 1;
    // Uses the new grade directly; the main swords are left alone.
    if (m_Builder) m_Builder->Build(m_SubSwords, m_CurrSwordIdx, false);
    UnlockSwordDefinition(m_CurrSwordIdx, true);
    BattleSound::Get().PlayUIEffect(BattleSound::UNLOCK, BattleSound::NO_LIMIT);
    DatabaseManager& db = DatabaseManager::Instance();
    db.userData().swordIdx(m_CurrSwordIdx);
    // CreateSword reads this copy back at the next start, so the purchase would be lost from the
    // axes' grade without it.
    db.forgeData().spawnAxeLevel(m_CurrSwordIdx);
}

void SwordController::UpdateProperties(const ForgeData& forgeData) {
    for (Sword* sword : m_Swords)
        if (sword) sword->UpdatePropUsingForgeData(forgeData);
}

void SwordController::LoadNextSwordForDebugging(int slotIdx) {
    auto& slots = DatabaseManager::Instance().armoryData();
    if (slotIdx < 0 || size_t(slotIdx) >= slots.size()) {
        Log::Error(fmt::format("SwordController::LoadNextSwordForDebugging - no slot {}", slotIdx));
        return;
    }
    // Must come before the upgrade, whose rebuild hides the sword of a locked slot.
    slots[size_t(slotIdx)].isUnlocked(true);
    UpgradeWeaponAtSlot(slotIdx, false);
    if (slotIdx == 0) UpgradeSpawnAxe();
}

// ---- Durability gauges ----

void SwordController::InitFixGauges() {
    for (Sword* sword : m_Swords)
        if (sword) sword->InitFixGauge();
    for (Sword* sword : m_SubSwords)
        if (sword) sword->InitFixGauge();
}

void SwordController::ResetFixGaugeAtSlot(int idx) {
    if (idx < 0 || size_t(idx) >= m_Swords.size()) {
        Log::Error(fmt::format("SwordController::ResetFixGaugeAtSlot - no sword {}", idx));
        return;
    }
    if (Sword* sword = m_Swords[size_t(idx)]) sword->ResetFixGauge();
}

// ---- Battle actions ----

void SwordController::AssignTargetToWeapons(const std::vector<Enemy*>& enemies) {
    // A sword that still has a target keeps it; targets are handed out even while attacks are
    // blocked.
    for (Sword* sword : m_Swords)
        if (IsActive(sword) && !sword->HasTarget()) sword->AssignNewTarget(enemies);
    for (Sword* sword : m_SubSwords)
        if (IsActive(sword) && !sword->HasTarget()) sword->AssignNewTarget(enemies);
    if (IsActive(m_TouchSword) && !m_TouchSword->HasTarget()) m_TouchSword->AssignNewTarget(enemies);
}

// The enemy list is unused: swords swing at the target they already hold, so AssignTargetToWeapons
// has to run first.
void SwordController::AttackAutomatically(const std::vector<Enemy*>& /*enemies*/) {
    if (m_IsChangingScene) return;
    for (Sword* sword : m_Swords)
        if (IsActive(sword)) sword->StartAutoAttack();
    for (Sword* sword : m_SubSwords)
        if (IsActive(sword)) sword->StartAutoAttack();
}

// Passed to each active sword without checking its state; Sword::Fix acts only on those in FIXING.
void SwordController::Fix() {
    if (m_IsChangingScene) return;
    for (Sword* sword : m_Swords)
        if (IsActive(sword)) sword->Fix();
    for (Sword* sword : m_SubSwords)
        if (IsActive(sword)) sword->Fix();
}

void SwordController::ActiveTouchAction(const std::vector<Enemy*>& enemies) {
    if (m_IsChangingScene || !m_TouchSword) return;
    if (IsActive(m_TouchSword) && !m_TouchSword->HasTarget()) m_TouchSword->AssignNewTarget(enemies);
    // The touch sword's own damage is not used. With a best main sword of 1000 damage and
    // axeDamageLevel 5, the factor is 0.5 and the touch deals about 500; with no active main
    // sword, damage and gold are both 0.
    const auto [damage, gold] = GetMaxDamage();
    const BigInteger touchDamage = SwordPropCalculator::TouchAttackDamage(
        damage, DatabaseManager::Instance().forgeData().axeDamageLevel());
    m_TouchSword->AttackTarget(touchDamage, gold, true);
}

// Gold comes from the sword with the highest damage, not from the highest gold: damage 40 with
// gold 9 against damage 70 with gold 3 returns (70, 3).
std::pair<BigInteger, BigInteger> SwordController::GetMaxDamage() const {
    const Sword* best = nullptr;
    BigInteger bestDamage;
    for (const Sword* sword : m_Swords) {
        if (!IsActive(sword)) continue;
        BigInteger damage = sword->damage();
        // The null check on best lets the first active sword in even at 0 damage; the strict
        // comparison keeps the earlier sword on a tie.
        if (!best || damage > bestDamage) {
            best = sword;
            bestDamage = std::move(damage);
        }
    }
    if (!best) return {BigInteger(0), BigInteger(0)};
    return {bestDamage, best->goldPerAttack()};
}

// Includes inactive swords, so one shown later does not keep an old delay.
void SwordController::ResetAllDelayAttack() {
    for (Sword* sword : m_Swords)
        if (sword) sword->ResetDelayAttack();
    for (Sword* sword : m_SubSwords)
        if (sword) sword->ResetDelayAttack();
}

// ---- Modes ----

void SwordController::HighCriticalMode(bool value) {
    // Only main swords get this mode; AllCriticalMode also reaches the axes and the touch sword.
    for (Sword* sword : m_Swords)
        if (sword) sword->m_HighCriticalMode = value;
}

void SwordController::AllCriticalMode(bool value) {
    for (Sword* sword : m_Swords)
        if (sword) sword->m_AllCriticalMode = value;
    for (Sword* sword : m_SubSwords)
        if (sword) sword->m_AllCriticalMode = value;
    if (m_TouchSword) m_TouchSword->m_AllCriticalMode = value;
}

void SwordController::ActiveFastAttack() {
    for (Sword* sword : m_Swords)
        if (sword) sword->SpeedUpAttack(FAST_ATTACK_RATE);
    for (Sword* sword : m_SubSwords)
        if (sword) sword->SpeedUpAttack(FAST_ATTACK_RATE);
}

void SwordController::ActiveSpeedFix() {
    for (Sword* sword : m_Swords)
        if (sword) sword->m_Prop.fixSpeedRate = SPEED_FIX_RATE;
    for (Sword* sword : m_SubSwords)
        if (sword) sword->m_Prop.fixSpeedRate = SPEED_FIX_RATE;
}

void SwordController::ActiveSpawnAxe() {
    // At most the first two axes are shown, however many the list holds; a single axe still
    // appears and the shortage is logged.
    for (size_t i = 0; i < 2 && i < m_SubSwords.size(); ++i) {
        Sword* axe = m_SubSwords[i];
        if (!axe) continue;
        axe->gameObject().SetActive(true);
        axe->Appear();
    }
    if (m_SubSwords.size() < 2) Log::Error("SwordController::ActiveSpawnAxe - fewer than two axes");
    for (Sword* sword : m_SubSwords)
        if (sword) sword->ResetDelayAttack();
}

} // namespace edgefall
