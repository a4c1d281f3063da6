/*
 * Drives experience gains and level-up payouts through the scene wired by the fixture. The first
 * two tests broadcast an experience event and then read the stored record, the bar and the popup
 * controller, which must agree on the outcome. The last test edits a table row, opens the popup
 * and catches the currency events that both payout buttons send.
 */
#include "ProgressionFixture.h"

#include "data/Entities.h"

#include <limits>

namespace edgefall {
namespace {

using testing::ProgressionTest;

// Total experience at which a level begins, indexed directly by level, so slot 0 is padding. The
// bar's width is the difference of neighbours: level 2 spans 30 - 10 = 20. Levels outside 1 to 5
// give 1000, out of reach of these gains.
int SmallTable(int level) {
    static const int T[] = {0, 0, 10, 30, 60, 100};
    return level >= 1 && level <= 5 ? T[level] : 1000;
}

TEST_F(ProgressionTest, OneGainRaisesOneLevelAndTheNextAdditionTheNext) {
    user().level(1);
    user().exp(0);
    bar->m_TotalExpForLevel = SmallTable;
    StartScene();
    // 35 is past the start of level 2 (10) and of level 3 (30), yet one addition may climb one
    // level only.
    Broadcast(EventId::ADD_EXP, int32_t(35));
    EXPECT_EQ(user().level(), 2);
    EXPECT_EQ(bar->level(), 2);
    EXPECT_EQ(bar->barMax(), 20);
    EXPECT_EQ(bar->barValue(), 20); // full: the rest beyond one level does not show
    EXPECT_EQ(levelUp->lastLevel(), 2);
    EXPECT_EQ(armory->listBuildCount(), 1);
    EXPECT_TRUE(DatabaseManager::Instance().HasSaveFile());

    // Adding zero leaves the total at 35 but runs the level check again, which now finds 35 >= 30.
    // The new span is 60 - 30 = 30.
    Broadcast(EventId::ADD_EXP, int32_t(0));
    EXPECT_EQ(user().level(), 3);
    EXPECT_EQ(bar->m_LevelText->text, "3");
    EXPECT_EQ(bar->barMax(), 30);
    EXPECT_EQ(bar->barValue(), 0);
    EXPECT_EQ(user().exp(), 35);
    EXPECT_EQ(armory->listBuildCount(), 2);
}

TEST_F(ProgressionTest, AtTheHighestLevelOnlyTheStoredTotalGrows) {
    bar->m_TotalExpForLevel = [](int level) { return level * 100; };
    user().level(100);
    user().exp(12345);
    StartScene();
    EXPECT_EQ(bar->barValue(), bar->barMax());
    Broadcast(EventId::ADD_EXP, int32_t(5000));
    EXPECT_EQ(user().exp(), 17345);
    EXPECT_EQ(user().level(), 100);
    // The bar keeps the total it was started with, while the record goes on to 17345.
    EXPECT_EQ(bar->totalExp(), 12345);
    EXPECT_EQ(levelUp->lastLevel(), 0);

    // Hours at the top level: the stored total stops at the largest value it can hold instead of
    // wrapping to a negative number.
    user().exp(std::numeric_limits<int32_t>::max() - 10);
    Broadcast(EventId::ADD_EXP, int32_t(5000));
    EXPECT_EQ(user().exp(), std::numeric_limits<int32_t>::max());
}

TEST_F(ProgressionTest, LevelUpShowsTheTableRewardsAndPaysThemDoubledWithAds) {
    std::vector<Spread> spreads;
    std::vector<bool> gold;
    auto cb = [&](std::string_view id, const void*, const EventParam& p) {
        spreads.push_back(*p.AsSpread());
        gold.push_back(id == EventId::ADD_GOLD_WITH_SPREAD);
    };
    EventManager::Instance().Listen(EventId::ADD_GOLD_WITH_SPREAD, &spreads, cb);
    EventManager::Instance().Listen(EventId::ADD_RUBY_WITH_SPREAD, &spreads, cb);
    // Level 2's row as these checks read it, not as the tables are tuned: 264 gold, nothing else.
    E_ExpTable level2(DatabaseManager::Instance().expTable(), 1);
    // Rows count from 0, so level 2 is row 1. Amounts are stored as text.
    level2.f_goldReward("264");
    level2.f_rubyReward("0");
    level2.f_axeReward(false);
    level2.f_slotReward(false);
    StartScene();
    levelUp->ShowLevelUp(2);
    ASSERT_EQ(levelUp->rewards().size(), 1u);
    levelUp->ReceiveRewards();
    levelUp->ReceiveRewardsWithAds();
    ASSERT_EQ(spreads.size(), 2u);
    EXPECT_TRUE(gold[0] && gold[1]);
    EXPECT_EQ(spreads[0].amount, BigInteger(264));
    EXPECT_EQ(spreads[0].count, 10);
    EXPECT_EQ(spreads[1].amount, BigInteger(528));
    EXPECT_EQ(spreads[1].count, 20);

    spreads.clear();
    LevelUpController::ApplyRewards(
        {{RewardType::RUBY_BOX, BigInteger(250)}, {RewardType::UNLOCK_WEAPON, BigInteger(0)}}, 2);
    ASSERT_EQ(spreads.size(), 1u);
    // gold was not cleared along with spreads, so only its last entry belongs to this payout.
    EXPECT_FALSE(gold.back());
    EXPECT_EQ(spreads[0].count, 500);
    // The callback holds references to this test's locals, so it must be removed before they go
    // out of scope.
    EventManager::Instance().UnlistenAll(&spreads);
}

} // namespace
} // namespace edgefall
