/*
 * Checks the record classes that wrap one store row each, such as ForgeData, UserData and
 * ShopData. A record takes its values from the row when it is built, and its setters write to the
 * row at once, so the tests change one side and read the other. The store's row stays the single
 * truth. Timers for shop boosts live in the shared TweenManager and not in the record, so they
 * move only when a test steps that manager.
 */
#include "Fixture.h"
#include "data/ComparersSwordData.h"
#include "engine/TweenManager.h"

using namespace edgefall;
using namespace edgefall::testing;

namespace {

using RecordsTest = DataTest;

TEST_F(RecordsTest, ForgeLevelsBelowOneBecomeOneInTheRowToo) {
    // Building the record is what repairs the row: a level below 1 is raised to 1 and written back
    // before any setter runs. The spawn-axe grade is exempt, because 0 is a valid grade there.
    ForgeData forge(E_Forge::GetEntity(0));
    EXPECT_EQ(forge.criticalPropLevel(), 1);
    EXPECT_EQ(E_Forge::GetEntity(0).f_criticalPropLevel(), 1);
    EXPECT_EQ(forge.fastAttackLevel(), 3);
    EXPECT_EQ(forge.additionalGoldLevel(), 1); // missing in the file: 0, raised
    EXPECT_EQ(forge.spawnAxeLevel(), 0);
    EXPECT_EQ(E_Forge::GetEntity(0).f_spawnAxeLevel(), 0);
    forge.axeDamageLevel(forge.axeDamageLevel() + 1);
    EXPECT_EQ(E_Forge::GetEntity(0).f_axeDamageLevel(), 2);
}

TEST_F(RecordsTest, UserGoldWritesThroughAsDecimalText) {
    E_User::GetEntity(0).f_gold("");
    Log::Capture cap;
    UserData user(E_User::GetEntity(0));
    EXPECT_EQ(user.gold(), 0);
    EXPECT_EQ(cap.Count(Log::Level::Error), 1u); // the empty text does not parse
    // Twenty digits with a minus sign fit no 64-bit integer, so this passes only if gold stays a
    // BigInteger down to the text in the row.
    user.gold(-*BigInteger::TryParse("12345678901234567890"));
    EXPECT_EQ(E_User::GetEntity(0).f_gold(), "-12345678901234567890");
    user.enemyRemainHealth("42");
    EXPECT_EQ(E_User::GetEntity(0).f_remainHealth(), "42");
    user.level(3);
    EXPECT_EQ(UserData(E_User::GetEntity(0)).level(), 3);
}

TEST_F(RecordsTest, ShopTimesAndEnableTimes) {
    ShopData shop(E_Shop::GetEntity(0));
    // Times are in milliseconds and the enable time is the time taken plus a wait: 0 + 300000 for
    // the gold boost here, 5 + 3600000 for the skill reset below.
    EXPECT_EQ(shop.buyGoldBoostEnableTime(), 300000.0); // never taken: long past
    auto row = E_Shop::GetEntity(0);
    // Five different values, so that a record reading a neighbouring column would show.
    row.f_buyPressAttackTime(1);
    row.f_buyGoldBoostTime(2);
    row.f_buyExpBoostTime(3);
    row.f_buyRubyGetTime(4);
    row.f_buyResetSkillCooltimeTime(5);
    ShopData loaded(row);
    EXPECT_EQ(loaded.buyPressAttackTime(), 1);
    EXPECT_EQ(loaded.buyGoldBoostTime(), 2);
    EXPECT_EQ(loaded.buyExpBoostTime(), 3);
    EXPECT_EQ(loaded.buyRubyGetTime(), 4);
    EXPECT_EQ(loaded.buyResetSkillCooltimeTime(), 5);
    EXPECT_EQ(loaded.buyResetSkillCooltimeEnableTime(), 5 + 3600000.0);
    loaded.buyRubyGetTime(10);
    EXPECT_EQ(row.f_buyRubyGetTime(), 10);
}

TEST_F(RecordsTest, BoostEndsWithTheFirstTimerEvenWhenTakenAgain) {
    auto& tweens = TweenManager::Instance();
    auto advance = [&](float seconds) {
        // Steps of 0.1 s, as frames would come. Adding 0.5 before the cast rounds the count, so
        // 1.5 s gives 15 steps even if the float product falls just short.
        for (int i = 0; i < int(seconds * 10 + 0.5f); ++i)
            tweens.Update(0.1f, 0.1f);
    };
    ShopData shop(E_Shop::GetEntity(0));
    EXPECT_FALSE(shop.isBuyGoldBoostActivated());
    shop.ActiveGoldBoost();
    advance(200.f);
    // Taken again at t = 200 s. Were the timer restarted, the boost would last to 500 s; the
    // checks at 299 s and 300.5 s show that the first one still decides.
    shop.ActiveGoldBoost();
    EXPECT_TRUE(shop.isBuyGoldBoostActivated());
    advance(99.f);
    EXPECT_TRUE(shop.isBuyGoldBoostActivated());
    advance(1.5f);
    EXPECT_FALSE(shop.isBuyGoldBoostActivated()); // cleared at t = 300 s
    {
        // Destroyed at the closing brace, before the manager takes another step, so the long
        // advance below runs the timer without its record. A callback that held a plain pointer to
        // the record would then touch a dead object.
        ShopData gone(E_Shop::GetEntity(0));
        gone.ActivePressAttack();
    }
    advance(1801.f); // its timer outlives it harmlessly
    advance(200.f);
}

TEST_F(RecordsTest, StageInfoTakesTheSingleBossOverTheGroup) {
    StageInfo s0(E_Stage::GetEntity(0));
    ASSERT_TRUE(s0.bossEnemy);
    EXPECT_EQ(s0.bossEnemy->data().name(), "Dragon 2");
    EXPECT_FALSE(s0.bossEnemies);
    ASSERT_EQ(s0.normalEnemies.size(), 2u);
    EXPECT_EQ(s0.normalEnemies[0].info.prefab, "enemy/slime_green");
    EXPECT_EQ(s0.normalEnemies[0].info.rewardGold, 0);
    EXPECT_DOUBLE_EQ(s0.bossHealth, 1500.5);
    EXPECT_EQ(s0.bossRewardRuby, 1);
    EXPECT_EQ(s0.bgPrefab, "bg/stage_01");
    StageInfo s1(E_Stage::GetEntity(1));
    // Stage 1 has a null bossEnemy reference, so the group is used. Of the two optionals, each
    // stage here fills just one.
    EXPECT_FALSE(s1.bossEnemy);
    ASSERT_TRUE(s1.bossEnemies);
    EXPECT_EQ(s1.bossEnemies->size(), 1u);
}

TEST_F(RecordsTest, RecordsOverTheWrongRowLogAndStayEmpty) {
    Log::Capture cap;
    // A row of another table is treated like a missing one: the error names the table expected,
    // and the getters give zero or null values.
    ArmoryData armory(E_Sword::GetEntity(0));
    EXPECT_TRUE(cap.Contains(Log::Level::Error, "E_Armory"));
    EXPECT_EQ(armory.level(), 0);
    EXPECT_TRUE(armory.weapon().IsNull());
    DungeonData dungeon(E_Dungeon::GetEntity("nope"));
    EXPECT_TRUE(cap.Contains(Log::Level::Error, "[DungeonData]"));
    EXPECT_EQ(dungeon.ticketsCount(), 0);
    EXPECT_EQ(dungeon.record(), 0);
    dungeon.record(5); // no row: nothing to write, no crash
}

TEST_F(RecordsTest, ArmoryAndContentRecordsWriteThrough) {
    ArmoryData slot(E_Armory::GetEntity(1));
    EXPECT_EQ(slot.index(), 1);
    EXPECT_EQ(slot.unlockPrice(), 5000);
    slot.weapon(E_Sword::GetEntity(1));
    slot.isUnlocked(true);
    EXPECT_EQ(E_Armory::GetEntity(1).f_weapon().index(), 1);
    EXPECT_TRUE(E_Armory::GetEntity(1).f_isUnlocked());
    SwordData sword(E_Sword::GetEntity(2));
    EXPECT_EQ(sword.info.damage, 324);
    sword.isUnlocked(true);
    EXPECT_TRUE(E_Sword::GetEntity(2).f_isUnlocked());
    EXPECT_EQ(ComparersSwordData::Compare(E_Sword::GetEntity(1), E_Sword::GetEntity(1)), 0);
    // Only the sign counts: a negative result puts the first row before the second.
    EXPECT_LT(ComparersSwordData::Compare(E_Sword::GetEntity(0), E_Sword::GetEntity(2)), 0);
}

} // namespace
