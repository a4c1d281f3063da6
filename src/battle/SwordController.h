#pragma once
// Owns every sword on the battle field and applies battle-wide actions to them. Three groups:
// the main swords (one per armory slot, in slot order, shown while the slot is open), the
// spawned axes (all carrying one sword definition) and the touch sword that strikes when the
// player touches the field.
#include "core/BigInteger.h"
#include "engine/Component.h"

#include <string_view>
#include <utility>
#include <vector>

namespace edgefall {

class ICollectionBook;
class ISwordUnlockNotice;
class Enemy;
class EventParam;
class ForgeData;
class Sword;
class SwordBuilder;

class SwordController final : public Component {
  public:
    static constexpr float FAST_ATTACK_RATE = 3.f;
    static constexpr int SPEED_FIX_RATE = 5;

    // ---- Inspector fields, set by the builder. ----
    std::vector<Sword*> m_Swords;    // one per armory slot
    std::vector<Sword*> m_SubSwords; // at least two
    Sword* m_TouchSword = nullptr;
    SwordBuilder* m_Builder = nullptr;
    ISwordUnlockNotice* m_UnlockViewController = nullptr;
    ICollectionBook* m_BookController = nullptr;

    bool m_IsChangingScene = false;
    int m_CurrSwordIdx = 0;
    int currSwordIdx() const { return m_CurrSwordIdx; }

    // Creation: listens to the attack blocking and fever events.
    void Awake() override;
    // Destruction: stops listening.
    void OnDestroy() override;

    // ---- Build and rebuild ----
    void CreateSword();
    void BuildSubAxes();
    void UpgradeWeaponAtSlot(int idx, bool showUnlock);
    void LevelUpWeaponAtSlot(int weaponIdx);
    void ReloadWeapons();
    void UpgradeSpawnAxe();
    void UpdateProperties(const ForgeData& forgeData);
    void LoadNextSwordForDebugging(int slotIdx);

    // ---- Durability gauges ----
    void InitFixGauges();
    void ResetFixGaugeAtSlot(int idx);

    // ---- Battle actions (inactive swords are skipped) ----
    void AssignTargetToWeapons(const std::vector<Enemy*>& enemies);
    void AttackAutomatically(const std::vector<Enemy*>& enemies);
    void Fix();
    void ActiveTouchAction(const std::vector<Enemy*>& enemies);
    // Damage of the strongest active main sword and its gold per attack; (0, 0) when none is
    // active; the first in slot order wins a tie.
    std::pair<BigInteger, BigInteger> GetMaxDamage() const;
    void ResetAllDelayAttack();

    // ---- Modes ----
    void HighCriticalMode(bool value);
    void AllCriticalMode(bool value);
    void ActiveFastAttack();
    void ActiveSpeedFix();
    void ActiveSpawnAxe();

  private:
    void OnEvent(std::string_view id, const EventParam& param);
    void RebuildMainSwords();
    // Marks the definition met and, when asked, shows the notice and unlocks its book entry.
    void UnlockSwordDefinition(int swordIdx, bool showUnlock);
    static bool IsActive(const Sword* sword);
};

} // namespace edgefall
