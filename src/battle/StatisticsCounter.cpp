/*
 * Books damage and gold under the source that earned them. The counting functions are static and
 * write straight to the shared StatisticsData: they work out what a plain payout would have been
 * and give the remainder to fever or the boosts. Split caps the first share at the total, so
 * rounding cannot make the shares add up to more than was paid. Update only moves time on and
 * syncs the stage progress.
 */
#include "battle/StatisticsCounter.h"

#include "battle/GoldBox.h"
#include "data/DatabaseManager.h"
#include "data/StatisticsData.h"
#include "engine/Time.h"

namespace edgefall {
namespace {
// trunc(v + v x ratio), as the sword computes its amounts.
BigInteger Scaled(const BigInteger& v, double ratio) {
    const double d = v.ToDouble();
    return BigInteger::FromDouble(d + d * ratio);
}
// Splits `total` into `first` (at most total) and the rest.
void Split(const BigInteger& total, BigInteger& first, BigInteger& rest) {
    if (first > total) first = total;
    if (first.Sign() < 0) first = BigInteger();
    rest = total;
    rest -= first;
}
} // namespace

void StatisticsCounter::Update() {
    StatisticsData& stats = DatabaseManager::Instance().statisticsData();
    const double dt = Time::deltaTime();
    stats.Advance(dt);
    m_SinceSync += dt;
    if (m_SinceSync < SYNC_INTERVAL) return;
    // Restarts from zero, so one long frame causes one sync and not several.
    m_SinceSync = 0.0;
    const UserData& user = DatabaseManager::Instance().userData();
    stats.Sync(user.majorStageIdx(), user.minorStageIdx(), user.maxMajorStageIdx());
}

void StatisticsCounter::CountHit(const Hit& hit) {
    if (hit.source < 0 || !hit.finalDamage || !hit.gold) return;
    DatabaseManager& db = DatabaseManager::Instance();
    StatisticsData& stats = db.statisticsData();
    const int own = hit.source == StatSource::TOUCH && s_PressRepeat ? StatSource::BOOSTS : hit.source;

    if (hit.feverCritical && hit.damage) {
        // With damage 100 and ratio 0.5, a fever critical deals 300: the sword keeps 150 and fever
        // gets 150.
        BigInteger base = Scaled(*hit.damage, hit.damageRatio), extra;
        Split(*hit.finalDamage, base, extra);
        stats.AddDamage(own, base);
        stats.AddDamage(StatSource::FEVER, extra);
    } else {
        stats.AddDamage(own, *hit.finalDamage);
    }

    if (!hit.goldPerAttack || (!hit.goldBoost && !hit.highCritical)) {
        stats.AddGold(own, *hit.gold);
        return;
    }
    BigInteger base = Scaled(*hit.goldPerAttack, hit.goldRatio), rest;
    Split(*hit.gold, base, rest);
    stats.AddGold(own, base);
    if (hit.goldBoost) {
        // With 10 gold per attack, ratio 0 and both modes on, 90 is paid: 10 to the sword, 30 - 10
        // = 20 to the boosts and the remaining 60 to fever.
        BigInteger boosted = *hit.goldPerAttack;
        boosted *= BigInteger(GoldBox::GOLD_BOOST_FACTOR);
        BigInteger boost = Scaled(boosted, hit.goldRatio), fever;
        boost -= base;
        Split(rest, boost, fever);
        stats.AddGold(StatSource::BOOSTS, boost);
        stats.AddGold(StatSource::FEVER, fever);
    } else {
        stats.AddGold(StatSource::FEVER, rest);
    }
}

void StatisticsCounter::CountBoxGold(const BigInteger& reward, bool boosted) {
    StatisticsData& stats = DatabaseManager::Instance().statisticsData();
    if (!boosted) {
        stats.AddGold(StatSource::BOXES, reward);
        return;
    }
    BigInteger base = reward, boost;
    // A boosted reward of 90 is booked as 30 for boxes and 60 for boosts.
    base /= BigInteger(GoldBox::GOLD_BOOST_FACTOR);
    Split(reward, base, boost);
    stats.AddGold(StatSource::BOXES, base);
    stats.AddGold(StatSource::BOOSTS, boost);
}

} // namespace edgefall
