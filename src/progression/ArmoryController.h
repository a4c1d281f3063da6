#pragma once
// The armory: the player's weapon slots. Gold opens a slot, levels its weapon up (one random
// bonus point per level) and, at the top level, promotes it to the next sword grade when the
// player level allows. The list shows every open slot up to the first closed one.
#include "core/BigInteger.h"
#include "core/EventParam.h"
#include "engine/Component.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace edgefall {

class ArmoryData;
class CurrencyManager;
class ArmoryView;
class ListViewIconButtons;
class ListViewIconButtonsItemDescription;
class ListViewIconButtonsArmoryItemDescription;
class SwordController;

class ArmoryController final : public Component {
  public:
    // ---- Set up by the scene builder. ----
    SwordController* m_SwordController = nullptr;
    ArmoryView* m_View = nullptr;
    ListViewIconButtons* m_ListView = nullptr;
    GameObject* m_NotiDot = nullptr; // the armory tab's dot
    // The slot records, taken from the database manager when the scene starts.
    std::vector<ArmoryData>* m_ArmoryData = nullptr;

    void Awake() override;     // creation: listens to "UPDATE_ARMORY_NOTI"
    void Start() override;     // slot records, tab dot, list
    void OnDestroy() override; // unlistens
    // The gold notice of every hit asks for a refresh: the rows are re-bound once per frame, and
    // only while the screen is shown (opening it re-binds them too).
    void LateUpdate() override;

    void ShowArmoryView(bool value);
    // Rebuilds the list's rows from the slot records (slot and weapon blocks depend on the level).
    void UpdateListView();
    void UpdateArmoryNotiDot();

    // The three purchases; each pays in gold through CurrencyManager::BuyGoldItem.
    void LevelUpWeapon(int index, const BigInteger& price, std::function<void()> successCallback = {});
    void UpgradeWeaponAtSlot(int index, const BigInteger& price);
    void UnlockWeaponAtSlot(int index, const BigInteger& price);

    // One bonus point, to damage or attack speed with even odds.
    void AssignRandomBonus(ArmoryData& slot);
    void UpdateWeaponProperties(int index);

    // The rows now listed (each a ListViewIconButtonsArmoryItemDescription), in slot order. Each
    // row's id, price and action are those of the button it shows: "ARMORY_UNLOCK",
    // "ARMORY_LEVEL_UP" or "ARMORY_UPGRADE"; a row whose button cannot be pressed (a level block,
    // the last grade) is marked purchased and its action does nothing.
    const std::vector<std::shared_ptr<ListViewIconButtonsItemDescription>>& rows() const { return m_Rows; }
    // The row of slot index, or null when it is not listed.
    ListViewIconButtonsArmoryItemDescription* RowAt(int index) const;
    int listBuildCount() const { return m_ListBuildCount; }

    void OnEvent(std::string_view eventId, const EventParam& param);

  private:
    // The scene's payment entry; logs when there is none.
    static CurrencyManager* Currency();
    std::vector<ArmoryData>& slots();
    ArmoryData* SlotAt(int index, const char* caller);
    void BuildList();
    void RefreshList();
    // The row's offer from its slot: id, price, purchased (see rows()).
    static void PrepareRow(ListViewIconButtonsArmoryItemDescription& row);
    void ActOnRow(int index, const BigInteger& price);
    static bool PromotionAllowed(const ArmoryData& slot);

    std::vector<std::shared_ptr<ListViewIconButtonsItemDescription>> m_Rows;
    int m_ListBuildCount = 0;
    bool m_RefreshPending = false;
};

} // namespace edgefall
