// One max-damage run without the scene: the hits added up while playing and only then, the
// result weighed against the record, the rewards and their broadcasts, the running total's pulse
// and the result window's pop-in.
#include "core/EventIds.h"
#include "core/EventManager.h"
#include "data/DatabaseManager.h"
#include "data/DungeonData.h"
#include "data/UserData.h"
#include "dungeon/MaxDamageDungeonController.h"
#include "dungeon/MaxDamageDungeonResultView.h"
#include "dungeon/MaxDamageDungeonView.h"
#include "engine/Button.h"
#include "engine/Text.h"
#include "support/FreshGame.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace edgefall {
namespace {

using testing::World;

struct Spread {
    std::string id;
    BigInteger amount;
    int count = 0;
};

class MaxDamageTest : public ::testing::Test {
  protected:
    MaxDamageTest() {
        testing::ResetGameState();
        m_World = std::make_unique<World>();
        m_View = m_World->Add<MaxDamageDungeonView>("DungeonView");
        m_View->m_AccumText = m_World->Add<Text>("Accum");
        m_View->m_PrevRecordText = m_World->Add<Text>("PrevRecord");
        m_View->m_PrevRecordTitleText = m_World->Add<Text>("PrevRecordTitle");

        m_Result = m_World->Add<MaxDamageDungeonResultView>("ResultView");
        Transform* root = &m_Result->transform();
        auto part = [&](const char* name) { return &m_World->Create(name, root)->transform(); };
        m_Result->m_Icon = part("Icon");
        m_Result->m_Title = part("Title");
        m_Result->m_CurrMaxDamageArea = part("Curr");
        m_Result->m_PrevMaxDamageArea = part("Prev");
        m_Result->m_NewRecord = part("NewRecord");
        m_Result->m_RewardGold = part("Gold");
        m_Result->m_RewardRuby = part("Ruby");
        m_Result->m_ConfirmButton = m_World->Create("Confirm", root)->AddComponent<Button>();
        m_Result->m_ConfirmAdsButton = m_World->Create("ConfirmAds", root)->AddComponent<Button>();
        m_Result->m_MaxDamageText = m_World->Add<Text>("MaxDamage");
        m_Result->m_PrevMaxDamageText = m_World->Add<Text>("PrevMaxDamage");
        m_Result->m_RewardGoldText = m_World->Add<Text>("RewardGold");
        m_Result->m_RewardRubyText = m_World->Add<Text>("RewardRuby");
        m_Result->Show(false);

        m_Controller = m_World->Add<MaxDamageDungeonController>("MaxDamageDungeonController");
        m_Controller->m_DungeonView = m_View;
        m_Controller->m_ResultView = m_Result;
        m_World->Step();
        for (std::string_view id : {EventId::ADD_GOLD_WITH_SPREAD, EventId::ADD_RUBY_WITH_SPREAD})
            EventManager::Instance().Listen(
                id, this, [this](std::string_view id, const void*, const EventParam& p) {
                    if (const auto* s = p.AsSpread())
                        m_Spreads.push_back({std::string(id), s->amount, s->count});
                });
    }
    ~MaxDamageTest() override {
        EventManager::Instance().UnlistenAll(this);
        m_World.reset();
        testing::ResetGameState();
    }

    static void Hit(int64_t damage) {
        EventManager::Instance().Broadcast(EventId::ADD_DAMAGE, EventParam(BigInteger(damage)));
    }
    static DungeonData& row() { return DatabaseManager::Instance().maxDamageDungeonData(); }

    // Set up in the dark, played, hit, and ended by the timer.
    void Run(const std::vector<int64_t>& hits) {
        m_Controller->SpawnDungeon();
        m_Controller->ShowView(true);
        for (int64_t h : hits)
            Hit(h);
        m_Controller->Finish();
    }

    std::unique_ptr<World> m_World;
    MaxDamageDungeonView* m_View = nullptr;
    MaxDamageDungeonResultView* m_Result = nullptr;
    MaxDamageDungeonController* m_Controller = nullptr;
    std::vector<Spread> m_Spreads;
};

// The record is beaten only by more, a tenth of the gold and 1 to 4 rubies then, a hundredth
// and none otherwise; a single claim sends both amounts, zero ones included, 10 gold icons and
// as many ruby icons as rubies.
TEST_F(MaxDamageTest, ResultAndRewardsAgainstTheRecord) {
    struct Case {
        int64_t record, total, gold;
        bool newRecord;
        int64_t rewardGold;
        const char* prevText;
    };
    const Case cases[] = {
        {1000, 1000, 12345, false, 123, "1,000"},
        {1000, 1001, 12345, true, 1234, "1,000"},
        {0, 0, 9, false, 0, "0"}, // no damage at all: never a record of 0
        {0, 1, 9, true, 0, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        row().record(BigInteger(c.record));
        DatabaseManager::Instance().userData().gold(BigInteger(c.gold));
        Run(c.total > 1 ? std::vector<int64_t>{c.total - 1, 1} : std::vector<int64_t>{c.total});
        EXPECT_EQ(m_Controller->accumDamage(), BigInteger(c.total));
        EXPECT_EQ(m_Controller->rewardGold(), BigInteger(c.rewardGold));
        const BigInteger ruby = m_Controller->rewardRuby();
        if (c.newRecord) {
            EXPECT_GE(ruby, BigInteger(1));
            EXPECT_LE(ruby, BigInteger(4));
        } else {
            EXPECT_EQ(ruby, BigInteger(0));
        }
        EXPECT_EQ(row().record(), BigInteger(c.newRecord ? c.total : c.record));
        EXPECT_TRUE(m_Result->isShown());
        EXPECT_EQ(m_Result->m_PrevMaxDamageText->text, c.prevText);

        m_Spreads.clear();
        m_Controller->ReceiveRewards(false);
        ASSERT_EQ(m_Spreads.size(), 2u);
        EXPECT_EQ(m_Spreads[0].id, EventId::ADD_GOLD_WITH_SPREAD);
        EXPECT_EQ(m_Spreads[0].amount, BigInteger(c.rewardGold));
        EXPECT_EQ(m_Spreads[0].count, 10);
        EXPECT_EQ(m_Spreads[1].id, EventId::ADD_RUBY_WITH_SPREAD);
        EXPECT_EQ(m_Spreads[1].amount, ruby);
        EXPECT_EQ(m_Spreads[1].count, ruby.ToInt32());
        m_Controller->ShowView(false);
        EXPECT_FALSE(m_Result->isShown());
    }
}

TEST_F(MaxDamageTest, DoubledRewardSendsTwiceTheAmountsAndIcons) {
    m_Controller->ApplyRewards(BigInteger(500), BigInteger(3), 2);
    ASSERT_EQ(m_Spreads.size(), 2u);
    EXPECT_EQ(m_Spreads[0].amount, BigInteger(1000));
    EXPECT_EQ(m_Spreads[0].count, 20);
    EXPECT_EQ(m_Spreads[1].amount, BigInteger(6));
    EXPECT_EQ(m_Spreads[1].count, 6);
}

// Hits count only while playing: not before the screen clears, not after the time is up.
TEST_F(MaxDamageTest, OnlyHitsWhilePlayingCount) {
    row().record(BigInteger(1'234'567));
    m_Controller->SpawnDungeon();
    EXPECT_EQ(m_View->m_PrevRecordText->text, "1,234,567");
    EXPECT_EQ(m_View->m_AccumText->text, "0");
    Hit(50);
    m_Controller->ShowView(true);
    Hit(1'000'000);
    Hit(234'567);
    EXPECT_EQ(m_View->m_AccumText->text, "1,234,567");
    m_Controller->Finish();
    Hit(10);
    EXPECT_EQ(m_Controller->accumDamage(), BigInteger(1'234'567));
    EXPECT_EQ(m_Result->m_MaxDamageText->text, "1,234,567");
    EXPECT_EQ(m_View->m_AccumText->text, "1,234,567");
    EXPECT_EQ(row().record(), BigInteger(1'234'567)) << "equal is no new record";
}

// Each hit restarts the pulse: up to 1.2 in a tenth of a second, down to 0.7 in the next.
TEST_F(MaxDamageTest, EveryHitRestartsThePulse) {
    m_Controller->SpawnDungeon();
    m_Controller->ShowView(true);
    Transform& accum = m_View->m_AccumText->transform();
    Hit(5);
    m_World->StepSeconds(0.1f);
    EXPECT_NEAR(accum.localScale().x, 1.2f, 0.03f);
    Hit(5);
    m_World->StepSeconds(0.05f);
    EXPECT_GT(accum.localScale().x, 1.0f) << "the second pulse starts from where the first was";
    m_World->StepSeconds(0.3f);
    EXPECT_NEAR(accum.localScale().x, 0.7f, 1e-4f);
}

// The window's parts start at scale 0 and pop in one after another; the badge only for a record.
TEST_F(MaxDamageTest, ResultWindowPopsItsPartsInAndTheBadgeOnlyForARecord) {
    for (bool newRecord : {true, false}) {
        SCOPED_TRACE(newRecord);
        row().record(BigInteger(100));
        Run({newRecord ? 101 : 100});
        Transform* parts[] = {m_Result->m_Icon,
                              m_Result->m_Title,
                              m_Result->m_CurrMaxDamageArea,
                              m_Result->m_PrevMaxDamageArea,
                              m_Result->m_RewardGold,
                              m_Result->m_RewardRuby,
                              &m_Result->m_ConfirmButton->transform(),
                              &m_Result->m_ConfirmAdsButton->transform(),
                              m_Result->m_NewRecord};
        for (Transform* p : parts)
            EXPECT_EQ(p->localScale().x, 0.f) << p->gameObject().name();
        // The sequence's own ease hurries its start along, but the buttons and the badge come last.
        m_World->StepSeconds(0.5f);
        EXPECT_TRUE(m_Result->isPopping());
        EXPECT_EQ(m_Result->m_ConfirmButton->transform().localScale().x, 0.f);
        EXPECT_EQ(m_Result->m_NewRecord->localScale().x, 0.f);
        m_World->StepSeconds(8.f);
        for (Transform* p : parts)
            EXPECT_NEAR(p->localScale().x, p == m_Result->m_NewRecord && !newRecord ? 0.f : 1.f, 1e-4f)
                << p->gameObject().name();
        EXPECT_FALSE(m_Result->isPopping());
        m_Controller->ShowView(false);
    }
}

} // namespace
} // namespace edgefall
