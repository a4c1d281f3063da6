#pragma once
// The shop: free timed boosts and gifts, and offers paid in rubies. At start-up it switches the
// four battle skills to their permanent state and resumes the boosts still running.
#include "core/BigInteger.h"
#include "data/PriceType.h"
#include "engine/Component.h"

#include <memory>
#include <vector>

namespace edgefall {

class BattleController;
class StageController;
class UserDataController;
class ShopView;
class ShopData;
class TimeText;
class ListViewIconButtonsItemDescription;

class ShopController final : public Component {
  public:
    static constexpr int32_t GET_RUBY_AMOUNT = 30;
    static constexpr int32_t GET_RUBY_ICONS = 6;
    static constexpr int32_t REFILL_TICKETS = 5;
    static constexpr int32_t REBIRTH_PRICE = 50;
    static constexpr int32_t GOLD1_PRICE = 100;
    static constexpr int32_t GOLD2_PRICE = 3000;
    static constexpr int64_t GOLD1_AMOUNT = 790000000LL;
    static constexpr int64_t GOLD2_AMOUNT = 990000000000000LL;
    static constexpr int32_t GOLD1_ICONS = 20;
    static constexpr int32_t GOLD2_ICONS = 50;

    // ---- Set up by the scene builder. ----
    BattleController* m_BattleController = nullptr;
    StageController* m_StageController = nullptr;
    UserDataController* m_UserDataController = nullptr;
    ShopView* m_View = nullptr;
    GameObject* m_PressAttackTimerArea = nullptr;
    GameObject* m_GoldBoostTimerArea = nullptr;
    GameObject* m_ExpBoostTimerArea = nullptr;
    TimeText* m_PressAttackTimer = nullptr;
    TimeText* m_GoldBoostTimer = nullptr;
    TimeText* m_ExpBoostTimer = nullptr;
    ShopData* m_ShopData = nullptr; // the shared shop record when left empty
    // The authored offers in display order; Start binds each one's action by its id.
    std::vector<std::shared_ptr<ListViewIconButtonsItemDescription>> m_Rows;

    void Start() override; // before its first frame: resume boosts, permanent skills
    void OnDestroy() override;

    void ShowView(bool value);
    // The offers as the list shows them (for the headless spender).
    const std::vector<std::shared_ptr<ListViewIconButtonsItemDescription>>& rows() const { return m_Rows; }

    void BuyPressAttack(PriceType type, const BigInteger& price);
    void BuyGoldBoost(PriceType type, const BigInteger& price);
    void BuyExpBoost(PriceType type, const BigInteger& price);
    void BuyGetRuby(PriceType type, const BigInteger& price);
    void BuyResetSkillDelay(PriceType type, const BigInteger& price);
    void BuyRebirth(PriceType type, const BigInteger& price);
    void BuyGold1(PriceType type, const BigInteger& price);
    void BuyGold2(PriceType type, const BigInteger& price);

  private:
    // Gives every authored row the action of its id; an id the shop does not sell is logged.
    void BindRows();
    ShopData& shopData();
    void RefreshList();
    // Shows the area with its timer counting remainingMs down, hiding the area at the end.
    static void StartBoostTimer(GameObject* area, TimeText* timer, double remainingMs);
};

} // namespace edgefall
