// Holding an armory level-up in the real main screen buys while the gold lasts and then stops:
// the first level it cannot pay for ends the hold, so "not enough gold" comes once.
#include "scenes/Scenes.h"

#include "data/ArmoryData.h"
#include "data/DatabaseManager.h"
#include "data/UserData.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ListView.h"
#include "engine/UIRect.h"
#include "progression/ArmoryController.h"
#include "progression/ListViewIconArmoryItemComponent.h"
#include "support/FreshGame.h"
#include "support/World.h"
#include "ui/BuyButton.h"
#include "ui/ListViewIconButtons.h"
#include "ui/ListViewIconButtonsArmoryItemDescription.h"

#include <gtest/gtest.h>

namespace edgefall {
namespace {

class HoldToTheEndTest : public ::testing::Test {
  protected:
    HoldToTheEndTest() {
        testing::ResetGameState();
        // A returning player: the tutorial a first launch opens would take the taps.
        PlayerPrefs::SetInt("ALREADY_WATCH_TUTORIAL", 1);
        scenes::RegisterGameScenes();
    }
    ~HoldToTheEndTest() override { testing::ResetGameState(); }
    testing::World world;
};

TEST_F(HoldToTheEndTest, AHeldLevelUpBuysWhatTheGoldPaysForAndThenLetsGo) {
    world.Load("1.Main");
    world.Step(2);
    auto* armory = world.scene().FindObjectOfType<ArmoryController>();
    ASSERT_NE(armory, nullptr);
    // No income while the finger is down: the field (swords, enemies, drops) is put away.
    for (Transform* root : world.scene().rootObjects())
        if (root->gameObject().name() == "BattleField") root->gameObject().SetActive(false);
    armory->ShowArmoryView(true);
    world.Step(2);
    ListViewIconButtonsArmoryItemDescription* slot = armory->RowAt(0);
    ASSERT_NE(slot, nullptr);
    // Gold for exactly the next two levels.
    const BigInteger first = slot->price();
    ArmoryData& record = DatabaseManager::Instance().armoryData()[0];
    const int startLevel = record.level();
    const BigInteger second = first / BigInteger(startLevel) * BigInteger(startLevel + 1);
    UserData& user = DatabaseManager::Instance().userData();
    user.gold(first + second);

    GameObject* row = armory->m_ListView->listView()->RowObjectAt(0);
    ASSERT_NE(row, nullptr);
    BuyButton* levelUp = row->GetComponent<ListViewIconArmoryItemComponent>()->m_Button;
    const Vec2 at = levelUp->GetComponent<UIRect>()->canvasBounds().center();
    Input::PointerDown(at);
    world.StepSeconds(1.5f); // the finger stays down
    EXPECT_FALSE(levelUp->isPressing());
    Input::PointerUp(at);
    world.Step();
    EXPECT_EQ(record.level(), startLevel + 2);
    EXPECT_LT(user.gold(), slot->price());
}

} // namespace
} // namespace edgefall
