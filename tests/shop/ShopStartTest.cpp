/*
 * Starts the shop controller over saved shop data under a hand-driven clock, tries its free
 * offers, and checks a skill button in its permanent state. The clock reads m_NowMs, so saved
 * timestamps age only when a test adds to it, while world steps run the countdowns in the scene.
 * Shop rows written before MakeShop are what the controller finds at its start; calls made after
 * it test a running shop.
 */
#include "core/EventManager.h"
#include "core/TimeUtil.h"
#include "data/DatabaseManager.h"
#include "data/GameDatabase.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/UIRect.h"
#include "progression/CurrencyManager.h"
#include "shop/ShopController.h"
#include "shop/ShopView.h"
#include "support/FreshGame.h"
#include "support/World.h"
#include "ui/SkillButton.h"
#include "ui/TimeText.h"

#include <gtest/gtest.h>

#include <chrono>

namespace edgefall {
namespace {

using namespace std::chrono;

class ShopStartTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::ResetGameState();
        TimeUtil::SetClock([this] { return system_clock::time_point(milliseconds(m_NowMs)); });
    }
    void TearDown() override { testing::ResetGameState(); }

    ShopController* MakeShop() {
        GameObject* go = world.Create("Shop");
        go->SetActive(false); // references first, then Start
        auto* shop = go->AddComponent<ShopController>();
        // Each pair holds the addresses of two controller fields, so the loop fills the fields
        // themselves through area and timer.
        for (auto [area, timer] : {std::pair{&shop->m_GoldBoostTimerArea, &shop->m_GoldBoostTimer},
                                   std::pair{&shop->m_ExpBoostTimerArea, &shop->m_ExpBoostTimer},
                                   std::pair{&shop->m_PressAttackTimerArea, &shop->m_PressAttackTimer}}) {
            *area = world.Create("Area");
            (*area)->SetActive(false);
            // The countdown text is a child of its area, so hiding the area hides the text with
            // it.
            auto* text = GameObject::Create("Time", &(*area)->transform())->AddComponent<Text>();
            *timer = text->gameObject().AddComponent<TimeText>();
            (*timer)->m_Text = text;
        }
        shop->m_View = world.Add<ShopView>("ShopView");
        go->SetActive(true);
        // This step runs the controller's Start, so a returned shop has already looked at the
        // saved rows. Whatever Start should find must be written before MakeShop is called.
        world.Step();
        return shop;
    }

    int64_t m_NowMs = 1700000000000LL;
    testing::World world;
};

TEST_F(ShopStartTest, RestartDuringAGoldBoostResumesItsRemainingTime) {
    ShopData& shop = DatabaseManager::Instance().shopData();
    shop.buyGoldBoostTime(TimeUtil::CurrentMilliseconds());
    shop.buyPressAttackTime(TimeUtil::CurrentMilliseconds());
    // The purchases keep their old timestamp, so moving the clock before MakeShop is what makes
    // the start see 100 s of the 300 s boost as used.
    m_NowMs += 100000; // the game comes back 100 s later
    ShopController* controller = MakeShop();

    EXPECT_TRUE(controller->m_GoldBoostTimerArea->activeSelf());
    EXPECT_NEAR(controller->m_GoldBoostTimer->totalTime(), 2000, 1); // tenths: about 200 s left
    EXPECT_TRUE(shop.isBuyGoldBoostActivated());
    EXPECT_FALSE(controller->m_ExpBoostTimerArea->activeSelf());
    // Press attack is not resumed: off, its area hidden, although its row still waits.
    EXPECT_FALSE(shop.isPressAttackActivated());
    EXPECT_FALSE(controller->m_PressAttackTimerArea->activeSelf());
    EXPECT_GT(controller->m_View->refreshCount(), 0);

    // Scene time passes the 200 s that were left, so the area hides.
    world.StepSeconds(200.2f);
    EXPECT_FALSE(controller->m_GoldBoostTimerArea->activeSelf());
    EXPECT_TRUE(shop.isBuyGoldBoostActivated()); // the flag runs its full 300 s from the restart
    // 200.2 s and 100 s make 300.2 s since the restart, just past the flag's full 300 s.
    world.StepSeconds(100.f);
    EXPECT_FALSE(shop.isBuyGoldBoostActivated());
}

TEST_F(ShopStartTest, FreeOffersAndTicketRefill) {
    ShopController* controller = MakeShop();
    ShopData& shop = DatabaseManager::Instance().shopData();
    DungeonData& dungeon = DatabaseManager::Instance().maxDamageDungeonData();
    // Nine tickets and a non-zero regen time make both effects visible: the refill sets the count
    // to 5, even from above, and zeroes the time.
    dungeon.ticketsCount(9);
    dungeon.allTicketsRegenTime(12345.0);
    // Without a currency manager in the scene nothing is paid and nothing happens.
    controller->BuyResetSkillDelay(PriceType::ADVERTISEMENT, BigInteger(0));
    EXPECT_EQ(dungeon.ticketsCount(), 9);
    world.Create("Currency")->AddComponent<CurrencyManager>();
    controller->BuyResetSkillDelay(PriceType::ADVERTISEMENT, BigInteger(0));
    EXPECT_EQ(dungeon.ticketsCount(), 5);
    EXPECT_EQ(dungeon.allTicketsRegenTime(), 0.0);
    // The clock has not moved since the purchase, so the stored time must equal the current one.
    EXPECT_DOUBLE_EQ(shop.buyResetSkillCooltimeTime(), TimeUtil::CurrentMilliseconds());
    controller->BuyGoldBoost(PriceType::ADVERTISEMENT, BigInteger(0));
    EXPECT_TRUE(shop.isBuyGoldBoostActivated());
    EXPECT_TRUE(controller->m_GoldBoostTimerArea->activeSelf());
    // The full 300 s in tenths; no step has run since the purchase, so nothing is deducted yet.
    EXPECT_EQ(controller->m_GoldBoostTimer->totalTime(), 3000);
}

TEST_F(ShopStartTest, PermanentSkillButtonIsSteadyAndNotPressable) {
    GameObject* canvas = world.Create("RootUI");
    canvas->AddComponent<Canvas>();
    GameObject* go = world.Create("Skill", &canvas->transform());
    go->AddComponent<UIRect>()->SetSize({120.f, 120.f});
    // The tap further down uses this same point, so it is aimed at the button.
    go->transform().SetLocalPosition({360.f, 640.f, 0.f});
    auto* image = go->AddComponent<Image>();
    auto* button = go->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    auto* skill = go->AddComponent<SkillButton>();
    skill->m_ButtonImage = image;
    skill->m_SkillActivated = "ui/fix";
    skill->m_ProgressImage = world.Add<Image>("Ring");
    // A partly filled ring shows that activation really sets the fill to 1.
    skill->m_ProgressImage->fillAmount = 0.3f;
    skill->m_PriceArea = world.Create("Price");
    // The second pass checks that activating an already permanent button leaves the same state.
    for (int i = 0; i < 2; ++i) {
        skill->ActiveInfinitively();
        EXPECT_EQ(image->sprite, "ui/fix");
        EXPECT_FLOAT_EQ(skill->m_ProgressImage->fillAmount, 1.f);
        EXPECT_FALSE(skill->m_ProgressImage->enabled());
        EXPECT_FALSE(button->interactable);
        EXPECT_EQ(button->colors.disabled, (Color{255, 255, 255, 255}));
        EXPECT_FALSE(skill->m_PriceArea->activeSelf());
    }
    EXPECT_FALSE(button->IsInteractable());

    // A tap changes nothing: no click, no pressed tint, the same picture.
    world.Step();
    // The colour is sampled after a step, so it is the drawn state before the tap that later
    // colours are compared with.
    const Color drawn = image->color;
    Input::PointerDown({360.f, 640.f});
    world.Step();
    EXPECT_FALSE(button->pressed());
    EXPECT_EQ(image->color, drawn);
    Input::PointerUp({360.f, 640.f});
    world.Step();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(image->color, drawn);
    EXPECT_EQ(image->sprite, "ui/fix");
}

} // namespace
} // namespace edgefall
