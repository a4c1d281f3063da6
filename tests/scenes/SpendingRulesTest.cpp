// The autoplay's spending rules: which affordable upgrade each picks, what each buys in the real
// "1.Main", and that the rule "none" spends nothing, not even a free offer.
#include "core/RunStats.h"
#include "core/TimeUtil.h"
#include "data/DatabaseManager.h"
#include "data/ShopData.h"
#include "data/UserData.h"
#include "scenes/Autoplayer.h"
#include "scenes/Scenes.h"
#include "scenes/Spender.h"
#include "support/FreshGame.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace edgefall {
namespace {

using scenes::BuyRule;
using scenes::Spender;
using Kind = Spender::Kind;
using Priority = Spender::Priority;

TEST(SpendingRules, EachPriorityPicksItsSidesCheapestAffordableOffer) {
    auto offers = [](std::initializer_list<std::pair<Kind, int>> list) {
        std::vector<Spender::Offer> out;
        int i = 0;
        for (const auto& [kind, price] : list)
            out.push_back({kind, i++, BigInteger(price)});
        return out;
    };
    struct Case {
        const char* name;
        std::vector<Spender::Offer> offers;
        int gold;
        Priority priority;
        std::optional<int> picked; // index into the offers
    };
    const auto forgeCheap = offers({{Kind::Forge, 10}, {Kind::ArmoryLevelUp, 20}, {Kind::Forge, 30}});
    const auto armoryCheap =
        offers({{Kind::ArmoryUnlock, 5}, {Kind::Forge, 10}, {Kind::ArmoryPromotion, 20}, {Kind::Forge, 30}});
    const auto onlyArmoryAffordable = offers({{Kind::ArmoryLevelUp, 5}, {Kind::Forge, 10}});
    const Case cases[] = {
        {"cheapest of all", forgeCheap, 25, Priority::Cheapest, 0},
        {"cheapest of all, armory", armoryCheap, 35, Priority::Cheapest, 0},
        {"forge first past a cheaper armory offer", armoryCheap, 35, Priority::ForgeFirst, 1},
        {"armory first past a cheaper forge offer", forgeCheap, 25, Priority::ArmoryFirst, 1},
        {"armory first, its cheapest", armoryCheap, 35, Priority::ArmoryFirst, 0},
        {"forge first with no forge offer affordable takes the armory", onlyArmoryAffordable, 7,
         Priority::ForgeFirst, 0},
        {"armory first with no armory offer affordable takes the forge", forgeCheap, 15,
         Priority::ArmoryFirst, 0},
        {"armory first when its offer is just affordable", forgeCheap, 20, Priority::ArmoryFirst, 1},
        {"nothing affordable", forgeCheap, 9, Priority::Cheapest, std::nullopt},
        {"nothing affordable, forge first", forgeCheap, 9, Priority::ForgeFirst, std::nullopt},
        {"nothing affordable, armory first", forgeCheap, 9, Priority::ArmoryFirst, std::nullopt},
        {"no offers", {}, 1000, Priority::ForgeFirst, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Spender::Offer* picked = Spender::Pick(c.offers, BigInteger(c.gold), c.priority);
        if (!c.picked) {
            EXPECT_EQ(picked, nullptr);
            continue;
        }
        ASSERT_NE(picked, nullptr);
        EXPECT_EQ(picked - c.offers.data(), *c.picked);
    }
}

TEST(SpendingRules, NamesRoundTripAndUnknownOnesAreRefused) {
    for (const BuyRule rule : {BuyRule::None, BuyRule::Greedy, BuyRule::ForgeFirst, BuyRule::ArmoryFirst})
        EXPECT_EQ(scenes::ParseBuyRule(scenes::BuyRuleName(rule)), rule);
    EXPECT_EQ(scenes::ParseBuyRule("forge-first"), BuyRule::ForgeFirst);
    for (const char* bad : {"", "Greedy", "forge_first", "cheapest", "none "})
        EXPECT_FALSE(scenes::ParseBuyRule(bad)) << bad;
}

class SpendingRulesInGame : public ::testing::Test {
  protected:
    SpendingRulesInGame() { scenes::RegisterGameScenes(); }
    ~SpendingRulesInGame() override {
        m_World.reset();
        testing::ResetGameState();
    }

    // A fresh "1.Main" with the gold, the wall clock standing still at a day in 2027.
    void StartMain(int64_t gold) {
        m_World.reset();
        testing::ResetGameState();
        TimeUtil::SetClock([] {
            return std::chrono::system_clock::time_point(std::chrono::milliseconds(1'800'000'000'000LL));
        });
        m_World = std::make_unique<testing::World>();
        DatabaseManager::Instance().userData().gold(BigInteger(gold));
        m_World->Load(scenes::MAIN_SCENE);
        m_World->Step(2);
    }

    // The upgrades bought so far, as forge rows and armory purchases.
    static std::pair<int64_t, int64_t> Bought() {
        int64_t forge = 0, armory = 0;
        for (const auto& [kind, n] : RunStats::Current().purchases) {
            if (kind.rfind("ARMORY_", 0) == 0)
                armory += n;
            else if (kind.rfind("BUY_", 0) != 0) // the shop's rows
                forge += n;
        }
        return {forge, armory};
    }

    std::unique_ptr<testing::World> m_World;
};

// With gold for both sides (the forge's cheapest row costs less than the armory's, and the
// armory's less than most forge rows), one check buys only from the side the rule puts first.
TEST_F(SpendingRulesInGame, ACheckBuysTheFirstSideWhileItIsAffordable) {
    struct Case {
        Priority priority;
        bool forge, armory;
    };
    for (const Case c : {Case{Priority::ForgeFirst, true, false}, Case{Priority::ArmoryFirst, false, true}}) {
        SCOPED_TRACE(int(c.priority));
        StartMain(1'000'000);
        Spender spender;
        EXPECT_GT(spender.Check(c.priority), 0);
        const auto [forge, armory] = Bought();
        EXPECT_EQ(forge > 0, c.forge) << forge;
        EXPECT_EQ(armory > 0, c.armory) << armory;
    }
}

// A few seconds of autoplay with money and every free offer ready: "none" taps and buys nothing,
// takes no free offer; each buying rule buys and takes them.
TEST_F(SpendingRulesInGame, NoneBuysNothingNotEvenFreeOffers) {
    for (const BuyRule rule : {BuyRule::None, BuyRule::Greedy, BuyRule::ForgeFirst, BuyRule::ArmoryFirst}) {
        SCOPED_TRACE(std::string(scenes::BuyRuleName(rule)));
        StartMain(1'000'000);
        const double goldBoostTaken = DatabaseManager::Instance().shopData().buyGoldBoostTime();
        scenes::Autoplayer autoplay(6.0);
        autoplay.SetBuyRule(rule);
        for (int i = 0; i < 60 * 3; ++i) {
            autoplay.BeforeStep(testing::World::STEP);
            m_World->Step();
        }
        EXPECT_GT(autoplay.taps(), 10);
        const bool buys = rule != BuyRule::None;
        EXPECT_EQ(autoplay.purchases() > 0, buys);
        EXPECT_EQ(RunStats::Current().purchases.empty(), !buys);
        EXPECT_EQ(DatabaseManager::Instance().shopData().buyGoldBoostTime() != goldBoostTaken, buys);
        EXPECT_EQ(RunStats::Current().goldSpent.IsZero(), !buys);
    }
}

} // namespace
} // namespace edgefall
