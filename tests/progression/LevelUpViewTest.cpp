// The popups of "1.Main": the level-up window (the new level, then one line per reward popping in
// turn, then the two buttons) and the unlock notice.
#include "progression/LevelUpView.h"
#include "app/LocalizationManager.h"
#include "data/DatabaseManager.h"
#include "data/Entities.h"
#include "engine/Application.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "progression/LevelUpController.h"
#include "progression/LevelUpRewardCell.h"
#include "progression/UnlockView.h"
#include "progression/UnlockViewController.h"
#include "scenes/Scenes.h"
#include "support/FreshGame.h"
#include "support/World.h"
#include "ui/Localize.h"

#include <gtest/gtest.h>

namespace edgefall {
namespace {

using testing::World;

// Loads the real main scene for each test, so the cells, icons and buttons checked are those the
// scene builds.
class LevelUpViewTest : public ::testing::Test {
  protected:
    // English is chosen before the scene loads because the tests compare literal English
    // sentences. The view is looked up after one step; it stays null if the scene has none, which
    // is why the tests that use it assert it first.
    LevelUpViewTest() {
        testing::ResetGameState();
        Application::SetSystemLanguage(SystemLanguage::English);
        scenes::RegisterGameScenes();
        world.Load(scenes::MAIN_SCENE);
        world.Step();
        view = world.scene().FindObjectOfType<LevelUpView>(true);
    }
    // Members outlive this body, so the reset runs while the world still exists.
    ~LevelUpViewTest() override {
        testing::ResetGameState();
        Application::ResetSystemLanguage();
    }
    // The view holds a fixed set of cells and switches on those it needs. This returns the ones in
    // use, in cell order, which is the order of the lines on screen.
    std::vector<LevelUpRewardCell*> Active() const {
        std::vector<LevelUpRewardCell*> out;
        for (LevelUpRewardCell* cell : view->m_RewardCells)
            if (cell->gameObject().activeSelf()) out.push_back(cell);
        return out;
    }

    World world;
    LevelUpView* view = nullptr;
};

TEST_F(LevelUpViewTest, EachRewardGetsALineThatPopsBeforeTheButtons) {
    ASSERT_NE(view, nullptr);
    ASSERT_GE(view->m_RewardCells.size(), 4u); // the most rewards a level can carry
    // The slot reward carries amount 0 because its sentence has no number in it.
    view->ShowWithLevel(7, {{RewardType::GOLD_BOX, BigInteger(1500)},
                            {RewardType::RUBY_BOX, BigInteger(3)},
                            {RewardType::WEAPON_SLOT, BigInteger(0)}});
    const std::vector<LevelUpRewardCell*> lines = Active();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]->m_Description->text, "1,500 Gold");
    EXPECT_EQ(lines[0]->m_Icon->sprite, lines[0]->m_GoldIcon);
    EXPECT_EQ(lines[1]->m_Description->text, "3 Rubies");
    EXPECT_EQ(lines[1]->m_Icon->sprite, lines[1]->m_RubyIcon);
    EXPECT_EQ(lines[2]->m_Description->text, "A new weapon slot can be opened");
    EXPECT_EQ(lines[2]->m_Icon->sprite, lines[2]->m_ArmoryIcon);

    // 0.5 s, the level, then 0.2 s per line: the second line is popping when the first is done.
    world.StepSeconds(0.95f);
    // The level and the first line have finished by now, while the third line and the button have
    // not begun. This proves that the parts pop in sequence and not together.
    EXPECT_NEAR(lines[0]->transform().localScale().x, 1.f, 1e-3f);
    EXPECT_LT(lines[2]->transform().localScale().x, 0.01f);
    EXPECT_LT(view->m_ConfirmButton->transform().localScale().x, 0.01f);
    // 1.55 s in total, enough for all three lines and then the button to reach full size.
    world.StepSeconds(0.6f);
    for (LevelUpRewardCell* line : lines)
        EXPECT_NEAR(line->transform().localScale().x, 1.f, 1e-3f);
    EXPECT_NEAR(view->m_ConfirmButton->transform().localScale().x, 1.f, 1e-3f);

    // The next level's popup hides the lines it does not use.
    view->ShowWithLevel(8, {});
    // Three cells were on a moment ago, so an empty list must switch them off.
    EXPECT_TRUE(Active().empty());
}

TEST_F(LevelUpViewTest, ANewLevelWhileTheButtonsPopStartsThemOver) {
    ASSERT_NE(view, nullptr);
    const std::vector<LevelUpReward> one{{RewardType::GOLD_BOX, BigInteger(10)}};
    view->ShowWithLevel(4, one);
    world.StepSeconds(0.95f); // 0.5 s, the level, one line: the buttons are halfway
    const float halfway = view->m_ConfirmButton->transform().localScale().x;
    // Both bounds matter: only a button caught in mid-pop can show whether the next popup cancels
    // a running animation.
    ASSERT_GT(halfway, 0.05f);
    ASSERT_LT(halfway, 0.99f);
    view->ShowWithLevel(5, one);
    // 0.3 s is still inside the new popup's opening 0.5 s wait, so the buttons must be back near
    // zero. A pop left over from level 4 would have grown them further by now.
    world.StepSeconds(0.3f);
    EXPECT_LT(view->m_ConfirmButton->transform().localScale().x, 0.01f);
    EXPECT_LT(view->m_ConfirmAdsButton->transform().localScale().x, 0.01f);
    // 1.2 s after the restart the whole sequence has run again, so both buttons are at full size.
    world.StepSeconds(0.9f);
    EXPECT_NEAR(view->m_ConfirmButton->transform().localScale().x, 1.f, 1e-3f);
    EXPECT_NEAR(view->m_ConfirmAdsButton->transform().localScale().x, 1.f, 1e-3f);
}

TEST_F(LevelUpViewTest, TheTableRowGivesTheLinesInOrderAndAnEmptyRowNone) {
    ASSERT_NE(view, nullptr);
    auto* levelUp = world.scene().FindObjectOfType<LevelUpController>(true);
    ASSERT_NE(levelUp, nullptr);
    // Fills every reward column of a level's row; the row index is the level minus one.
    auto setRow = [](int level, const char* gold, const char* ruby, bool axe, bool slot) {
        E_ExpTable row(DatabaseManager::Instance().expTable(), level - 1);
        row.f_goldReward(gold);
        row.f_rubyReward(ruby);
        row.f_axeReward(axe);
        row.f_slotReward(slot);
    };
    // Gold is "0" and gets no line, so the rubies move up to the first cell.
    setRow(9, "0", "7", true, true);
    levelUp->ShowLevelUp(9);
    std::vector<std::string> icons;
    for (LevelUpRewardCell* cell : Active())
        icons.push_back(cell->m_Icon->sprite == cell->m_RubyIcon   ? "ruby"
                        : cell->m_Icon->sprite == cell->m_GoldIcon ? "gold"
                                                                   : "armory");
    EXPECT_EQ(icons, (std::vector<std::string>{"ruby", "armory", "armory"}));
    // The weapon and the slot share the armory icon, so only their sentences show that the weapon
    // comes first.
    EXPECT_EQ(Active()[1]->m_Description->text, Localize("REWARD_UNLOCK_WEAPON"));
    EXPECT_EQ(Active()[2]->m_Description->text, Localize("REWARD_WEAPON_SLOT"));

    setRow(10, "0", "0", false, false);
    levelUp->ShowLevelUp(10);
    // A level without rewards still opens the window to announce the new level.
    EXPECT_TRUE(view->isShown());
    EXPECT_EQ(view->m_LevelText->text, "10");
    EXPECT_TRUE(Active().empty());
}

TEST_F(LevelUpViewTest, MoreRewardsThanLinesAndUnknownKindsAreLogged) {
    ASSERT_NE(view, nullptr);
    // Must exist before the calls below, since it collects the log lines they write.
    Log::Capture capture;
    // One reward more than there are cells, whatever number the scene has. The surplus is logged
    // and dropped, and every cell is still used.
    std::vector<LevelUpReward> many(view->m_RewardCells.size() + 1, {RewardType::GOLD_BOX, BigInteger(1)});
    view->ShowWithLevel(3, many);
    EXPECT_TRUE(capture.Contains(Log::Level::Error, "보상의 수가 Reward cell의 수보다 많음"));
    EXPECT_EQ(Active().size(), view->m_RewardCells.size());

    // A kind with no sentence yields an empty text and an error naming the kind, so the caller
    // still gets a usable string.
    EXPECT_EQ(LevelUpRewardCell::GetRewardDescription(RewardType::FIX_SPEED, BigInteger(0)), "");
    EXPECT_TRUE(capture.Contains(Log::Level::Error, "잘못된 rewardType(FIX_SPEED)이 입력됨"));
}

TEST_F(LevelUpViewTest, UnlockNoticeNamesTheSwordsTwoFigures) {
    auto* unlock = world.scene().FindObjectOfType<UnlockViewController>();
    ASSERT_NE(unlock, nullptr);
    // The notice takes the sword's info record, so the test needs no unlock through play.
    unlock->ShowSwordUnlock(DatabaseManager::Instance().FindSwordDataAt(3).info);
    world.Step();
    UnlockView* notice = unlock->m_View;
    ASSERT_NE(notice->m_SwordArea, nullptr);
    EXPECT_TRUE(notice->m_SwordArea->activeInHierarchy());
    std::vector<std::string> labels;
    // The area's children mix fixed labels with the two value texts. Leaving out the values by
    // pointer keeps just the labels, in child order.
    for (Transform* child : notice->m_SwordArea->transform().children()) {
        Text* text = child->gameObject().GetComponent<Text>();
        if (text && text != notice->m_SwordDamageRange && text != notice->m_SwordGoldRange)
            labels.push_back(text->text);
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"Damage/s", "Gold/s"}));
    // The figure itself comes from the sword data, so the test asks only that it was filled in.
    EXPECT_FALSE(notice->m_SwordDamageRange->text.empty());
}

} // namespace
} // namespace edgefall
