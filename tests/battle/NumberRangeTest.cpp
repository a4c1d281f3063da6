// Damage, gold, health and prices are scaled through doubles, which is exact enough only while
// every value the content can reach stays far inside the double range. These tests walk the
// authored tables at their maxima, so a content change that breaks the margin fails here rather
// than as zero damage in a player's late game.
#include "EnemyTestSupport.h"
#include "SwordTestSupport.h"

#include "battle/SwordPropCalculator.h"
#include "core/IntegerUtil.h"
#include "data/ArmoryData.h"
#include "data/ForgeData.h"
#include "data/ShopData.h"
#include "data/StageData.h"
#include "engine/Log.h"

#include <cmath>
#include <string>

namespace edgefall {
namespace {

// The last unit of one character ("~", 10^93..10^96): the authored game never needs more, and it
// lies some 10^212 below the top of the double range.
constexpr double FAR_INSIDE = 1e96;
// Far more hits than any field lands: ten attack ticks a second for a dozen swords and the axes,
// plus a touch every frame.
constexpr int64_t HITS_PER_SECOND = 1000;
constexpr int64_t SECONDS_PER_YEAR = 365LL * 24 * 3600;

void ExpectFarInside(const BigInteger& value, const std::string& what) {
    const double d = value.ToDouble();
    EXPECT_TRUE(std::isfinite(d) && std::fabs(d) < FAR_INSIDE) << what << " = " << value.ToString();
    EXPECT_GT(value, 0) << what; // a failed conversion comes back as 0
}

void ExpectFarInside(double value, const std::string& what) {
    EXPECT_TRUE(std::isfinite(value) && std::fabs(value) < FAR_INSIDE) << what << " = " << value;
    EXPECT_GT(value, 0) << what;
}

BigInteger Big(const std::string& text) {
    return IntegerUtil::Parse(text);
}

class NumberRangeTest : public testing::SwordWorldTest {
  protected:
    DatabaseManager& db() { return DatabaseManager::Instance(); }
    int LastGrade() { return db().GetTotalSwordCount() - 1; }
};

TEST_F(NumberRangeTest, ForgeAndArmoryPricesAtTheTopLevels) {
    ASSERT_GT(db().GetTotalSwordCount(), 1) << "no authored content";
    Log::Capture cap;
    // Level 100 is the top of every forge row; the tab dot still reads the price of 101.
    for (int level : {100, 101}) {
        const std::string at = " at " + std::to_string(level);
        ExpectFarInside(SwordPropCalculator::CriticalPrice(level), "critical price" + at);
        ExpectFarInside(SwordPropCalculator::UpgradeAxeDamage(level), "axe damage price" + at);
        ExpectFarInside(SwordPropCalculator::UpgradeAdditionalGold(level), "additional gold price" + at);
        ExpectFarInside(SwordPropCalculator::FastAttackPrice(level), "fast attack price" + at);
        ExpectFarInside(SwordPropCalculator::MonsterIncPrice(level), "monster increase price" + at);
        ExpectFarInside(SwordPropCalculator::FastFixPrice(level), "speed fix price" + at);
        ExpectFarInside(SwordPropCalculator::SpawnAxePrice(level), "spawn axe price" + at);
    }
    EXPECT_LE(SwordPropCalculator::CriticalProb(100), 1.f);
    ExpectFarInside(double(SwordPropCalculator::AxeDamage(100)), "axe damage ratio");
    ExpectFarInside(double(SwordPropCalculator::AdditionalGold(100)), "additional gold ratio");
    for (int grade = 0; grade <= LastGrade(); ++grade) {
        const std::string g = " of grade " + std::to_string(grade);
        ExpectFarInside(SwordPropCalculator::WeaponUpgradePrice(grade), "promotion / axe grade price" + g);
        ExpectFarInside(SwordPropCalculator::WeaponLevelUpPrice(grade, 100), "level 100 price" + g);
    }
    for (const ArmoryData& slot : db().armoryData())
        EXPECT_LT(slot.unlockPrice().ToDouble(), FAR_INSIDE);
    EXPECT_EQ(cap.Count(Log::Level::Error), 0u);
}

// The strongest hit the game can land: the last grade at level 100 with all 99 bonus points on
// damage, every forge row at 100, a critical in fever with the gold boost on; then a year of such
// hits as gold and as accumulated dungeon damage.
TEST_F(NumberRangeTest, TheTopSwordAtLevelHundredAndAYearOfItsHits) {
    ASSERT_GT(db().GetTotalSwordCount(), 1) << "no authored content";
    ArmoryData& slot = db().armoryData().front();
    slot.weapon(E_Sword(db().swordEntity(), LastGrade()));
    slot.level(100);
    slot.bonusDamageFactor(99);
    slot.bonusAttackSpeedFactor(0);
    ForgeData& forge = db().forgeData();
    forge.criticalPropLevel(100);
    forge.axeDamageLevel(100);
    forge.additionalGoldLevel(100);
    db().shopData().ActiveGoldBoost();

    Sword* sword = MakeSword();
    sword->InitPropUsingEntity(slot.weapon());
    sword->UpdatePropUsingArmoryData(slot);
    sword->UpdatePropUsingForgeData(forge);
    sword->m_HighCriticalMode = true;
    sword->m_AllCriticalMode = true;
    NormalEnemy* enemy = MakeEnemy(1);
    enemy->SetHealth(BigInteger::Pow(10, 90), BigInteger::Pow(10, 90));
    sword->TriggerAutoAttack(enemy);

    Log::Capture cap;
    hits = {};
    for (int i = 0; i < 50; ++i) // the damage spread is drawn per swing
        sword->AttackTarget();
    const BigInteger touch = SwordPropCalculator::TouchAttackDamage(sword->damage(), forge.axeDamageLevel());
    sword->AttackTarget(touch, sword->goldPerAttack(), true);
    EXPECT_EQ(cap.Count(Log::Level::Error), 0u);
    ASSERT_EQ(hits.damage.size(), 51u);

    BigInteger topDamage, topGold;
    for (const BigInteger& d : hits.damage)
        topDamage = BigInteger::Max(topDamage, d);
    for (const BigInteger& g : hits.gold)
        topGold = BigInteger::Max(topGold, g);
    // The formulas really reached the top values: double damage of the raw grade at least.
    EXPECT_GT(topDamage, Big(slot.weapon().f_damage()) * BigInteger(2));
    ExpectFarInside(topDamage, "top hit");
    ExpectFarInside(topGold, "top gold of a hit");

    // Every hit also killing the endless boss, and every level-up reward on top.
    StageData last = db().FindLastStageData();
    BigInteger levelRewards;
    for (int level = 1; level <= db().expTable()->RowCount(); ++level)
        for (const LevelUpReward& r : db().GetRewardAtLevel(level))
            if (r.type == RewardType::GOLD_BOX) levelRewards += r.amount;
    const BigInteger hitsPerYear = BigInteger(HITS_PER_SECOND) * BigInteger(SECONDS_PER_YEAR);
    ExpectFarInside(hitsPerYear * (topGold + last.info.bossRewardGold) + levelRewards, "a year of gold");
    ExpectFarInside(hitsPerYear * topDamage, "a year of dungeon damage");
    // A year of gold still scales through doubles (gold boost, ratios) without leaving the range.
    ExpectFarInside(ScaleTrunc(hitsPerYear * topGold, 9.0 * 2.0), "a year of gold, scaled");
}

using EndlessStage = testing::EnemyWorldTest;

// The endless stage plays the last stage row: its normal waves at the last minor's extra health
// (in fever, nine of them), its boss group, and the max-damage dungeon's target.
TEST_F(EndlessStage, HealthOfEveryEnemyItLoadsStaysFarInside) {
    DatabaseManager& db = DatabaseManager::Instance();
    ASSERT_GT(db.GetTotalStagesCount(), 0) << "no authored content";
    StageData last = db.FindLastStageData();
    EnemyController& enemies = *refs.enemyController;
    Log::Capture cap;
    int loaded = 0;
    auto check = [&](const char* what) {
        for (Enemy* e : enemies.enemies()) {
            if (!e) continue;
            ++loaded;
            ExpectFarInside(e->properties().maxHealth, what);
            ExpectFarInside(e->properties().rewardGold + BigInteger(1), std::string(what) + " reward");
        }
    };
    EventManager::Instance().Broadcast(EventId::START_FEVER_MODE, EventParam());
    enemies.LoadNormalEnemies(last, 10.f / 100.f);
    check("normal enemy");
    world.StepSeconds(3.f);
    enemies.LoadBossEnemyGroup(last, 0.f);
    check("boss group");
    world.StepSeconds(3.f);
    enemies.LoadMaxDamageEnemy();
    check("max-damage target");
    EXPECT_GT(loaded, 3);
    EXPECT_EQ(cap.Count(Log::Level::Error), 0u);
}

} // namespace
} // namespace edgefall
