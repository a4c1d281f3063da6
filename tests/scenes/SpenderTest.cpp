// The greedy spender in the real "1.Main": it buys what a finger on the same button buys, picks
// the cheapest affordable upgrade, takes only the free offers that are ready, and claims level
// rewards doubled through the popup.
#include "scenes/Spender.h"

#include "core/EventIds.h"
#include "core/EventManager.h"
#include "core/RunStats.h"
#include "core/TimeUtil.h"
#include "data/ArmoryData.h"
#include "data/DatabaseManager.h"
#include "data/Entities.h"
#include "data/ForgeData.h"
#include "data/ShopData.h"
#include "data/UserData.h"
#include "engine/Button.h"
#include "engine/UIRect.h"
#include "progression/ArmoryController.h"
#include "progression/ForgeController.h"
#include "progression/LevelUpController.h"
#include "progression/LevelUpView.h"
#include "progression/ListViewIconArmoryItemComponent.h"
#include "scenes/Autoplayer.h"
#include "scenes/Scenes.h"
#include "shop/ShopController.h"
#include "support/FreshGame.h"
#include "support/World.h"
#include "ui/BuyButton.h"
#include "ui/ListViewIconButtonsArmoryItemDescription.h"
#include "ui/ListViewIconButtonsItemComponent.h"
#include "ui/ListViewIconButtonsItemDescription.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace edgefall {
namespace {

using scenes::Spender;
using testing::World;

struct Outcome {
    BigInteger gold;
    int critical = 0;
    int slotLevel = 0;
    int bonusPoints = 0;
    bool operator==(const Outcome&) const = default;
};

class SpenderTest : public ::testing::Test {
  public:
    SpenderTest() {
        testing::ResetGameState();
        scenes::RegisterGameScenes();
        // A wall clock that stands still unless a test moves it.
        TimeUtil::SetClock(
            [this] { return std::chrono::system_clock::time_point(std::chrono::milliseconds(m_NowMs)); });
    }
    ~SpenderTest() override {
        scenes::SetScreenAtStart("");
        testing::ResetGameState();
    }

    // A fresh world on "1.Main" with the given gold and level, started.
    void StartMain(int64_t gold, int level = 1, std::string_view screen = "") {
        m_World.reset();
        testing::ResetGameState();
        TimeUtil::SetClock(
            [this] { return std::chrono::system_clock::time_point(std::chrono::milliseconds(m_NowMs)); });
        m_World = std::make_unique<World>();
        scenes::SetScreenAtStart(screen);
        auto& db = DatabaseManager::Instance();
        db.userData().gold(BigInteger(gold));
        db.userData().level(level);
        m_World->Load(scenes::MAIN_SCENE);
        m_World->Step(2);
    }

    static UserData& user() { return DatabaseManager::Instance().userData(); }
    static ArmoryData& slot(int i) { return DatabaseManager::Instance().armoryData()[size_t(i)]; }
    World& world() { return *m_World; }

    Outcome Now() const {
        auto& db = DatabaseManager::Instance();
        const ArmoryData& s0 = db.armoryData()[0];
        return {db.userData().gold(), db.forgeData().criticalPropLevel(), s0.level(),
                s0.bonusDamageFactor() + s0.bonusAttackSpeedFactor()};
    }

    // A press and release on the centre of the button, through the engine's pointer queue.
    void Tap(Button& button) {
        const RectF r = button.gameObject().GetComponent<UIRect>()->canvasBounds();
        const Vec2 at{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
        Input::PointerDown(at);
        world().Step();
        Input::PointerUp(at);
        world().Step();
    }

    // The buy button of the list row now bound to the item that matches.
    Button* RowButton(const std::function<bool(ListViewIconButtonsItemComponent&)>& match) {
        for (auto* row : world().scene().FindObjectsOfType<ListViewIconButtonsItemComponent>())
            if (row->gameObject().activeInHierarchy() && match(*row) && row->m_Button)
                return row->m_Button->m_Button ? row->m_Button->m_Button
                                               : row->m_Button->gameObject().GetComponent<Button>();
        return nullptr;
    }

    std::optional<Spender::Offer> OfferOf(Spender& spender, Spender::Kind kind,
                                          const std::function<bool(const Spender::Offer&)>& match = {}) {
        for (const Spender::Offer& o : spender.UpgradeOffers())
            if (o.kind == kind && (!match || match(o))) return o;
        return std::nullopt;
    }

    int64_t m_NowMs = 1'800'000'000'000LL; // a day in 2027, milliseconds since 1970
    std::unique_ptr<World> m_World;
};

// The spender's purchase and a tap on the row's own button change the game alike: same levels,
// same bonus points, same gold afterwards. Each side is checked to buy at all.
TEST_F(SpenderTest, TappingTheRowsButtonBuysWhatTheSpenderBuys) {
    struct Case {
        const char* screen;
        std::function<Button*(SpenderTest&)> button;
        Spender::Kind kind;
        std::function<bool(const Spender::Offer&)> match;
    };
    const Case cases[] = {
        {"forge",
         [](SpenderTest& t) {
             return t.RowButton([](ListViewIconButtonsItemComponent& r) {
                 return r.boundItem() && r.boundItem()->id() == "CRITICAL_UPGRADE";
             });
         },
         Spender::Kind::Forge,
         {}},
        {"armory",
         [](SpenderTest& t) {
             return t.RowButton([](ListViewIconButtonsItemComponent& r) {
                 auto* armory = dynamic_cast<ListViewIconArmoryItemComponent*>(&r);
                 return armory && armory->m_Item && armory->m_Item->index() == 0 &&
                        armory->m_Item->isUnlocked();
             });
         },
         Spender::Kind::ArmoryLevelUp, [](const Spender::Offer& o) { return o.index == 0; }},
    };
    // Enough for the critical upgrade and for slot 0's first level-up, as the tables price it.
    testing::ResetGameState();
    const int64_t gold = 5000 + std::stoll(E_Sword::GetEntity(0).f_upgradePrice()) / 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        StartMain(gold, 1, c.screen);
        const Outcome before = Now();
        Button* button = c.button(*this);
        ASSERT_NE(button, nullptr);
        Tap(*button);
        const Outcome tapped = Now();

        StartMain(gold, 1, c.screen);
        ASSERT_EQ(Now(), before);
        Spender spender;
        world().Step(); // the tap's press frame
        std::optional<Spender::Offer> offer = OfferOf(spender, c.kind, c.match);
        ASSERT_TRUE(offer);
        EXPECT_TRUE(spender.Buy(*offer));
        world().Step(); // the frame the tap's release clicks in
        const Outcome bought = Now();

        EXPECT_LT(bought.gold, before.gold);
        EXPECT_NE(bought, before);
        EXPECT_EQ(bought, tapped);
    }
}

// Cheapest first, never past the money: 25 gold buys the critical upgrade (10), then slot 0's
// level-up (20) is out of reach with 15 left, and the gold-row level-up price is exact.
TEST_F(SpenderTest, BuysTheCheapestAffordableUpgradeUntilTheMoneyRunsOut) {
    StartMain(25);
    Spender spender;
    const std::vector<Spender::Offer> offers = spender.UpgradeOffers();
    ASSERT_FALSE(offers.empty());
    for (size_t i = 1; i < offers.size(); ++i)
        EXPECT_LE(offers[i - 1].price, offers[i].price);
    EXPECT_EQ(offers.front().price, BigInteger(10)); // critical level 2

    spender.TakeShopOffers(); // the free offers are counted apart
    EXPECT_EQ(spender.Check(), 1);
    EXPECT_EQ(DatabaseManager::Instance().forgeData().criticalPropLevel(), 2);
    EXPECT_EQ(slot(0).level(), 1);
    EXPECT_EQ(user().gold(), BigInteger(15));
    EXPECT_EQ(RunStats::Current().goldSpent, BigInteger(10));
    EXPECT_EQ(spender.Check(), 0); // nothing left that 15 gold buys
    EXPECT_EQ(user().gold(), BigInteger(15));
}

// The level gates: a closed slot is offered only from its opening level, a full weapon's
// promotion only from its grade's level; the ruby rows for skill durations are never bought.
TEST_F(SpenderTest, OffersFollowTheLevelGatesAndSkipRubyRows) {
    auto& db = DatabaseManager::Instance();
    const int unlockLevel = db.armoryData()[1].unlockLevel();
    ASSERT_GT(unlockLevel, 1);
    struct Case {
        int level;
        bool unlockOffered;
    };
    for (const Case c : {Case{unlockLevel - 1, false}, Case{unlockLevel, true}}) {
        SCOPED_TRACE(c.level);
        StartMain(0, c.level);
        Spender spender;
        EXPECT_EQ(OfferOf(spender, Spender::Kind::ArmoryUnlock).has_value(), c.unlockOffered);
        ForgeController* forge = FindObjectOfType<ForgeController>(true);
        ASSERT_NE(forge, nullptr);
        for (const Spender::Offer& o : spender.UpgradeOffers())
            if (o.kind == Spender::Kind::Forge) {
                EXPECT_EQ(forge->rows()[size_t(o.index)]->priceType(), PriceType::GOLD);
            }
    }

    StartMain(0, 1);
    // The spender offers what the armory's rows offer; the records set by hand here reach the
    // rows as a level-up's list rebuild brings them.
    ArmoryController* armory = FindObjectOfType<ArmoryController>(true);
    ASSERT_NE(armory, nullptr);
    slot(0).level(100);
    armory->UpdateListView();
    const int needed = slot(0).weapon().f_upgradableUserLevel();
    Spender spender;
    EXPECT_FALSE(OfferOf(spender, Spender::Kind::ArmoryLevelUp)); // no level-up past 100
    user().level(needed - 1);
    armory->UpdateListView();
    EXPECT_FALSE(OfferOf(spender, Spender::Kind::ArmoryPromotion));
    user().level(needed);
    armory->UpdateListView();
    EXPECT_TRUE(OfferOf(spender, Spender::Kind::ArmoryPromotion));
}

// Free offers are taken when their wait is over and not before; the gold pack is bought while
// the rubies last; the rebirth never.
TEST_F(SpenderTest, TakesReadyFreeOffersAndTheGoldPackButNeverTheRebirth) {
    StartMain(0);
    auto& shop = DatabaseManager::Instance().shopData();
    const double now = TimeUtil::CurrentMilliseconds();
    // The ruby gift was taken a minute ago: it waits two more.
    shop.buyRubyGetTime(now - 60'000.0);
    user().ruby(BigInteger(250));
    Spender spender;
    spender.TakeShopOffers();
    world().StepSeconds(4.f); // the gifts fly home
    EXPECT_EQ(shop.buyGoldBoostTime(), now);
    EXPECT_EQ(shop.buyExpBoostTime(), now);
    EXPECT_EQ(shop.buyPressAttackTime(), now);
    EXPECT_EQ(shop.buyResetSkillCooltimeTime(), now);
    EXPECT_TRUE(shop.isBuyGoldBoostActivated());
    EXPECT_EQ(shop.buyRubyGetTime(), now - 60'000.0);
    EXPECT_EQ(user().ruby(), BigInteger(50)); // two packs; the rebirth (50) was not bought
    EXPECT_EQ(RunStats::Current().purchases["BUY_GOLD1"], 2);
    EXPECT_EQ(RunStats::Current().purchases.count("BUY_REBIRTH"), 0u);
    EXPECT_GE(user().gold(), BigInteger(2 * ShopController::GOLD1_AMOUNT)); // and what the battle paid
    EXPECT_EQ(user().majorStageIdx(), 0);

    m_NowMs += 120'000; // the gift's three minutes are over; the boosts' five are not
    spender.TakeShopOffers();
    world().StepSeconds(4.f);
    EXPECT_EQ(shop.buyRubyGetTime(), now + 120'000.0);
    EXPECT_GE(user().ruby(), BigInteger(50 + ShopController::GET_RUBY_AMOUNT));
    EXPECT_EQ(shop.buyGoldBoostTime(), now);
    EXPECT_EQ(RunStats::Current().purchases["BUY_GOLD_BOOST"], 1);
}

// A hoard of rubies (an edited save) buys a handful of packs per check, not all it could: the
// frame that checks must end.
TEST_F(SpenderTest, AHoardOfRubiesBuysAFewPacksAtATime) {
    StartMain(0);
    const BigInteger hoard = BigInteger(ShopController::GOLD1_PRICE) * BigInteger(1000);
    user().ruby(hoard);
    Spender spender;
    spender.TakeShopOffers();
    EXPECT_EQ(RunStats::Current().purchases["BUY_GOLD1"], Spender::MAX_UPGRADES_PER_CHECK);
    EXPECT_LT(user().ruby(), hoard);
}

// A spending autoplay (greedy, forge-first, armory-first) closes the level-up popup with its
// second button: the rewards fly doubled. A plain autoplay, or "none", takes its first.
TEST_F(SpenderTest, GreedyAutoplayTakesLevelRewardsDoubled) {
    BigInteger reward;
    for (const LevelUpReward& r : DatabaseManager::Instance().GetRewardAtLevel(2))
        if (r.type == RewardType::GOLD_BOX) reward += r.amount;
    ASSERT_FALSE(reward.IsZero());
    for (const scenes::BuyRule rule : {scenes::BuyRule::None, scenes::BuyRule::Greedy,
                                       scenes::BuyRule::ForgeFirst, scenes::BuyRule::ArmoryFirst}) {
        StartMain(0);
        std::vector<BigInteger> flown;
        EventManager::Instance().Listen(EventId::ADD_GOLD_WITH_SPREAD, &flown,
                                        [&flown](std::string_view, const void*, const EventParam& p) {
                                            if (const Spread* s = p.AsSpread()) flown.push_back(s->amount);
                                        });
        scenes::Autoplayer autoplay(6.0);
        autoplay.SetBuyRule(rule);
        auto* levelUp = FindObjectOfType<LevelUpController>(true);
        ASSERT_NE(levelUp, nullptr);
        levelUp->ShowLevelUp(2);
        GameObject& popup = levelUp->m_LevelUpView->gameObject();
        for (int i = 0; i < 60 * 6 && popup.activeSelf(); ++i) {
            autoplay.BeforeStep(World::STEP);
            world().Step();
        }
        EXPECT_FALSE(popup.activeSelf());
        const BigInteger expected = reward * BigInteger(rule != scenes::BuyRule::None ? 2 : 1);
        EXPECT_EQ(flown, std::vector<BigInteger>{expected});
        EventManager::Instance().UnlistenAll(&flown);
    }
}

} // namespace
} // namespace edgefall
