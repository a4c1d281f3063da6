#pragma once
// The shop: free timed boosts and gifts, and offers paid in rubies. At start-up it switches the
// four battle skills to their permanent state and resumes the boosts still running.
#include "core/BigInteger.h"
#include "engine/Component.h"
#include "data/PriceType.h"

namespace edgefall {

class BattleController;
class StageController;
class UserDataController;
class ShopView;
class ShopData;
class TimeText;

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

    void Start() override; // before its first frame: resume boosts, permanent skills

    void ShowView(bool value);

    void BuyPressAttack(PriceType type, const BigInteger& price);
    void BuyGoldBoost(PriceType type, const BigInteger& price);
    void BuyExpBoost(PriceType type, const BigInteger& price);
    void BuyGetRuby(PriceType type, const BigInteger& price);
    void BuyResetSkillDelay(PriceType type, const BigInteger& price);
    void BuyRebirth(PriceType type, const BigInteger& price);
    void BuyGold1(PriceType type, const BigInteger& price);
    void BuyGold2(PriceType type, const BigInteger& price);

  private:
    ShopData& shopData();
    void RefreshList();
    // Shows the area with its timer counting remainingMs down, hiding the area at the end.
    static void StartBoostTimer(GameObject* area, TimeText* timer, double remainingMs);
};

} // namespace edgefall
