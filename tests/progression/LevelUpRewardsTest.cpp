// A level's rewards taken from the popup: plain, or doubled by the second button (free: there
// are no advertisements), each paid as a flight of icons.
#include "data/DatabaseManager.h"
#include "data/Entities.h"
#include "engine/FileSystem.h"
#include "progression/ProgressionFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace edgefall {
namespace {

// Records each currency payout as a Flight, so a test can compare a whole payout, order included,
// in one check.
class LevelUpRewardsTest : public testing::ProgressionTest {
  protected:
    // The base set-up resets the game state first; the listeners join after it. The address of
    // flights serves as their key.
    void SetUp() override {
        ProgressionTest::SetUp();
        auto cb = [this](std::string_view id, const void*, const EventParam& p) {
            const Spread& s = *p.AsSpread();
            flights.push_back({id == EventId::ADD_GOLD_WITH_SPREAD ? "gold" : "ruby", s.amount, s.count});
        };
        EventManager::Instance().Listen(EventId::ADD_GOLD_WITH_SPREAD, &flights, cb);
        EventManager::Instance().Listen(EventId::ADD_RUBY_WITH_SPREAD, &flights, cb);
    }
    // Writes all four reward columns, so a test never depends on what the row held before. Levels
    // count from 1 and rows from 0: level 5 is row 4.
    void SetRow(int level, const char* gold, const char* ruby, bool axe = false, bool slot = false) {
        E_ExpTable row(DatabaseManager::Instance().expTable(), level - 1);
        row.f_goldReward(gold);
        row.f_rubyReward(ruby);
        row.f_axeReward(axe);
        row.f_slotReward(slot);
    }
    // Counts how often the quoted name occurs in the analytics log. The quotes keep a longer name
    // that merely contains this one from matching, and a log that cannot be read counts as 0.
    int AnalyticsCount(std::string_view name) const {
        const auto text = FileSystem::ReadTextFile(world.dataDir() + "/analytics.jsonl");
        int n = 0;
        const std::string quoted = "\"" + std::string(name) + "\"";
        for (size_t at = text ? text->find(quoted) : std::string::npos; at != std::string::npos;
             at = text->find(quoted, at + 1))
            ++n;
        return n;
    }

    struct Flight {
        std::string kind;
        BigInteger amount;
        int count;
        bool operator==(const Flight&) const = default;
    };
    std::vector<Flight> flights;
};

TEST_F(LevelUpRewardsTest, PlainAndDoubledChoicesFlyTheTableRewards) {
    SetRow(5, "1500", "3", true, true);
    StartScene();
    levelUp->ShowLevelUp(5);
    // Four lines are shown, but only gold and rubies fly; the axe and the slot send neither
    // currency event.
    ASSERT_EQ(levelUp->rewards().size(), 4u);

    levelUp->ReceiveRewards();
    // The icon count is not always the amount: 1500 gold flies as 10 icons, 3 rubies as 3.
    // Doubling gives 20 and 6.
    EXPECT_EQ(flights, (std::vector<Flight>{{"gold", BigInteger(1500), 10}, {"ruby", BigInteger(3), 3}}));
    EXPECT_EQ(AnalyticsCount("ads_levelup_reward"), 0);

    // Without this the second comparison would also see the plain payout.
    flights.clear();
    levelUp->ReceiveRewardsWithAds();
    EXPECT_EQ(flights, (std::vector<Flight>{{"gold", BigInteger(3000), 20}, {"ruby", BigInteger(6), 6}}));
    EXPECT_EQ(AnalyticsCount("ads_levelup_reward"), 1);
    // The doubled choice costs nothing.
    EXPECT_EQ(RunStats::Current().goldSpent, BigInteger(0));
    EXPECT_EQ(RunStats::Current().rubiesSpent, BigInteger(0));
}

TEST_F(LevelUpRewardsTest, ALevelWithoutRewardsPaysNothingEitherWay) {
    SetRow(6, "0", "0");
    StartScene();
    levelUp->ShowLevelUp(6);
    // A "0" in the table means no reward at all, not a reward line with amount zero.
    EXPECT_TRUE(levelUp->rewards().empty());
    levelUp->ReceiveRewards();
    levelUp->ReceiveRewardsWithAds();
    EXPECT_TRUE(flights.empty());
}

} // namespace
} // namespace edgefall
