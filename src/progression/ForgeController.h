#pragma once
// The forge: permanent upgrades of the sword set bought with gold (and the four skill durations,
// priced as their rows say). The levels live in the forge record; the swords take them through
// the sword controller. The tab dot lights when the critical or the axe-grade upgrade is
// affordable.
#include "core/BigInteger.h"
#include "core/EventParam.h"
#include "data/PriceType.h"
#include "engine/Component.h"

#include <memory>
#include <string_view>
#include <vector>

namespace edgefall {

class ForgeData;
class ForgeView;
class ListViewIconButtonsItemDescription;
class SwordController;

class ForgeController final : public Component {
  public:
    // ---- Set up by the scene builder. ----
    ForgeView* m_ForgeView = nullptr;
    SwordController* m_SwordController = nullptr;
    GameObject* m_NotiDot = nullptr; // the forge tab's dot, shown or hidden as a whole
    // The authored rows in display order (before Start); Start binds each one's action by id.
    std::vector<std::shared_ptr<ListViewIconButtonsItemDescription>> m_Rows;
    // Taken from the database manager when the scene starts.
    ForgeData* m_ForgeData = nullptr;

    void Awake() override;     // creation: listens to "UPDATE_FORGE_NOTI"
    void Start() override;     // binds the rows, hands them to the list, dot, sword stats
    void OnDestroy() override; // unlistens
    // A gold notice comes with every hit: the rows it asks to refresh are re-bound once per
    // frame, and only while the screen is shown (opening it re-binds them too).
    void LateUpdate() override;

    void ShowView(bool value);
    // The rows as the list shows them (the headless spender invokes their actions).
    const std::vector<std::shared_ptr<ListViewIconButtonsItemDescription>>& rows() const { return m_Rows; }

    // Row actions: each pays through CurrencyManager::BuyItem and acts on success only.
    void UpgradeCritialProb(PriceType type, const BigInteger& price);
    void UpgradeAxeDamage(PriceType type, const BigInteger& price);
    void UpgradeAdditionalGold(PriceType type, const BigInteger& price);
    void UpgradeSpawnAxe(PriceType type, const BigInteger& price);
    void UpgradeFastAttackDuration(PriceType type, const BigInteger& price);
    void UpgradeMonsterIncDuration(PriceType type, const BigInteger& price);
    void UpgradeFastFixDuration(PriceType type, const BigInteger& price);
    void UpgradeSpawnAxeDuration(PriceType type, const BigInteger& price);

    // Hands the forge record to the sword controller and refreshes the list.
    void UpdateSwordProperties();
    void UpdateForgeNotiDot();

    void OnEvent(std::string_view eventId, const EventParam& param);

  private:
    ForgeData& forgeData();
    void BindActions();
    void RefreshList();
    // The critical upgrade sounds before its level rises, the touch-damage and extra-gold ones
    // after it; the durations have no sound of their own.
    enum class UpgradeSound { None, BeforeLevel, AfterLevel };
    // Pays, and on success raises the level, plays the sound and re-applies the stats.
    void BuyLevel(PriceType type, const BigInteger& price, std::string_view kind,
                  int (ForgeData::*get)() const, void (ForgeData::*set)(int), UpgradeSound sound);

    bool m_RefreshPending = false;
};

} // namespace edgefall
