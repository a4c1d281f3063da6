// Holding a row's buy button buys once a frame; those frames allocate nothing.
#include "support/CountingNew.h"

#include "ui/BuyButton.h"
#include "ui/ListViewIconButtonsItemComponent.h"
#include "ui/ListViewIconButtonsItemDescription.h"

#include "core/IntegerUtil.h"
#include "data/DatabaseManager.h"
#include "data/UserData.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/UIRect.h"
#include "support/FreshGame.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <string>

namespace edgefall {
namespace {

class BoundRow final : public ListViewIconButtonsItemComponent {
  public:
    void SetData(ListViewIconButtonsItemDescription& item) override { BindBuyClick(item); }
};

TEST(HeldBuyAllocationTest, AHeldRowBuysEveryFrameWithoutAllocating) {
    testing::ResetGameState();
    testing::World world;
    GameObject* canvas = world.Create("RootUI");
    canvas->AddComponent<Canvas>();
    GameObject* go = world.Create("Row", &canvas->transform());
    go->AddComponent<UIRect>()->SetSize({200.f, 100.f});
    go->transform().SetLocalPosition({360.f, 640.f, 0.f});
    go->AddComponent<Image>();
    go->AddComponent<Button>();
    auto* row = go->AddComponent<BoundRow>();
    row->m_Button = go->AddComponent<BuyButton>();
    row->m_Button->m_UsePressAction = true;
    row->m_Button->m_ProgressImage = go->AddComponent<Image>();

    auto item = std::make_shared<ListViewIconButtonsItemDescription>();
    item->price(IntegerUtil::Parse("123456789012345678901234567890")); // past 64 bits: a GMP number
    int bought = 0;
    BigInteger spent;
    item->action([&](PriceType, const BigInteger& price) {
        ++bought;
        spent += price;
    });
    row->SetData(*item);
    // Gold enough for every level the hold buys: a hold ends at the first price it cannot pay.
    DatabaseManager::Instance().userData().gold(IntegerUtil::Parse("1" + std::string(40, '0')));

    Input::PointerDown({360.f, 640.f});
    world.StepSeconds(0.6f); // into the repetition, every buffer grown
    const int before = bought;
    g_Counting = true;
    const uint64_t start = testing::AllocationCount();
    world.Step(60);
    const uint64_t allocations = testing::AllocationCount() - start;
    g_Counting = false;
    EXPECT_EQ(allocations, 0u);
    EXPECT_NEAR(bought - before, 60, 1);
    Input::PointerUp({360.f, 640.f});
    world.Step();
    testing::ResetGameState();
}

} // namespace
} // namespace edgefall
