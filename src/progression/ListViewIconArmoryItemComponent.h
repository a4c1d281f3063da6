#pragma once
// A row of the armory list: an open slot (weapon, level, damage and delay with their bonuses,
// the level-up or promotion button) or the first closed slot (its opening price and level
// block). Rebuilt from its row data on every bind.
#include "core/BigInteger.h"
#include "engine/Tween.h"
#include "ui/ListViewIconButtonsItemComponent.h"

#include <memory>

namespace edgefall {

class ArmoryController;
class ArmoryNotiDot;
class BuyButton;
class Image;
class ListViewIconButtonsArmoryItemDescription;
class Text;

class ListViewIconArmoryItemComponent final : public ListViewIconButtonsItemComponent {
  public:
    // ---- Set up in the row's template. ----
    ArmoryController* m_ArmoryController = nullptr; // found in the scene when left empty
    GameObject* m_ActivatedCell = nullptr;
    GameObject* m_InactivatedCell = nullptr;
    Image* m_CellBackground = nullptr;
    BuyButton* m_UpgradeButton = nullptr; // the promotion; m_Button is the level-up
    Text* m_LevelText = nullptr;
    Text* m_DamageDescriptionText = nullptr;
    Text* m_AttackDelayDescriptionText = nullptr;
    GameObject* m_LevelUpButtonSet = nullptr;
    GameObject* m_UpgradeButtonSet = nullptr;
    GameObject* m_UpgradeUnderMaxGradeSet = nullptr;
    GameObject* m_UpgradeBlockLevelSet = nullptr;
    GameObject* m_UpgradeMaxGradeSet = nullptr;
    Text* m_LevelUpPriceText = nullptr;
    Text* m_UpgradePriceText = nullptr;
    Text* m_UpgradeBlockLevelText = nullptr;
    ArmoryNotiDot* m_NotiDot = nullptr;
    BuyButton* m_UnlockButton = nullptr;
    GameObject* m_LevelBlockArea = nullptr;
    Text* m_LevelBlockText = nullptr;
    Text* m_UnlockPriceText = nullptr;
    GameObject* m_LevelUpParticle = nullptr; // flashed on a level-up
    GameObject* m_ButtonFeedBack = nullptr;  // while active, a level-up tilts the button set

    // The armory row data now shown (set by UpdateContent).
    ListViewIconButtonsArmoryItemDescription* m_Item = nullptr;

    void SetData(ListViewIconButtonsItemDescription& item) override;
    void UpdateContent(ListViewIconButtonsItemDescription& item) override;

    // The row's level-up effect (the success callback of its level-up button).
    void PlayLevelUpFeedback();
    int levelUpFeedbackCount() const { return m_LevelUpFeedbackCount; }

  private:
    void ShowActivated(ListViewIconButtonsArmoryItemDescription& item);
    void ShowInactivated(ListViewIconButtonsArmoryItemDescription& item);
    void ObservePrice(const BigInteger& price);
    void StopButtonFeedback();
    ArmoryController* armoryController();
    // The item shown now, or null once its list was rebuilt without it.
    ListViewIconButtonsArmoryItemDescription* liveItem() const;
    void OnLevelUpClick();
    void OnUpgradeClick();
    void OnUnlockClick();

    std::weak_ptr<ListViewIconButtonsItemDescription> m_ItemWeak;
    bool m_Bound = false;

    Sequence m_ParticleSeq;
    Sequence m_FeedbackSeq;
    int m_LevelUpFeedbackCount = 0;
};

} // namespace edgefall
