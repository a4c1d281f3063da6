/*
 * Counts damage and gold per source, as lifetime totals and as sums over a sliding window of
 * WINDOW_SECONDS, and keeps the player's lifetime counts. Add feeds the totals and the window,
 * Advance moves the window on, and Sync takes over what the current run has gained. Sync writes
 * the int counts to the user row at once, but the big numbers reach their rows only in Fold, so
 * Fold has to run before the rows are saved.
 */
#include "data/StatisticsData.h"

#include "core/IntegerUtil.h"
#include "core/RunStats.h"
#include "data/Table.h"
#include "engine/Log.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <spdlog/fmt/fmt.h>

namespace edgefall {

namespace StatSource {
// These names are the keys by which the constructor finds the rows, so they must match the names
// in the Statistics table.
std::string RowName(int source) {
    switch (source) {
    case AXES:
        return "Axes";
    case TOUCH:
        return "Touch";
    case BOXES:
        return "Boxes";
    case FEVER:
        return "Fever";
    case BOOSTS:
        return "Boosts";
    default:
        return fmt::format("Slot {}", source);
    }
}
} // namespace StatSource

namespace {
// Adds in 64 bits and stops at the int32 maximum instead of wrapping; a negative delta counts as
// 0.
int AddCount(int stored, int64_t delta) {
    const int64_t sum = int64_t(stored) + std::max<int64_t>(delta, 0);
    return int(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max()));
}
// A run count that went down was started again (a new run in the same process): all of it is new.
int64_t Grown(int64_t now, int64_t& seen) {
    // With 10 seen, a count of 12 gives 2, and a count of 3 gives 3.
    const int64_t delta = now >= seen ? now - seen : now;
    seen = now;
    return delta;
}
} // namespace

StatisticsData::StatisticsData() : m_Buckets(WINDOW_SECONDS) {}

// A source whose row is missing keeps a null row: it is still counted in memory from 0, but Fold
// skips it. Without a user row the lifetime counts start at their defaults.
StatisticsData::StatisticsData(Table* statistics, E_User user) : m_Buckets(WINDOW_SECONDS), m_User(user) {
    if (statistics) {
        for (int s = 0; s < StatSource::COUNT; ++s) {
            const int index = statistics->IndexOfName(StatSource::RowName(s));
            if (index < 0) continue;
            m_Rows[size_t(s)] = E_Statistics(statistics, index);
            m_Total[size_t(s)].damage = IntegerUtil::Parse(m_Rows[size_t(s)].f_damage());
            m_Total[size_t(s)].gold = IntegerUtil::Parse(m_Rows[size_t(s)].f_gold());
        }
    }
    if (m_User.IsNull()) return;
    m_Kills = IntegerUtil::Parse(m_User.f_kills());
    m_BossesCleared = m_User.f_bossesCleared();
    m_BossesFailed = m_User.f_bossesFailed();
    m_BestStage = m_User.f_bestStage();
    m_DungeonRuns = m_User.f_dungeonRuns();
}

// An unknown source gets a shared zero pair, static so that the returned reference stays valid.
const StatisticsData::Pair& StatisticsData::Get(const Pairs& pairs, int source) {
    static const Pair NONE;
    return source >= 0 && source < StatSource::COUNT ? pairs[size_t(source)] : NONE;
}

bool StatisticsData::stored(int source) const {
    return source >= 0 && source < StatSource::COUNT && !m_Rows[size_t(source)].IsNull();
}

// which picks damage or gold. The recent sum must equal the sum of all buckets, so both get the
// same amount.
void StatisticsData::Add(int source, const BigInteger& amount, BigInteger Pair::*which) {
    if (source < 0 || source >= StatSource::COUNT || amount.Sign() <= 0) return;
    const size_t s = size_t(source);
    m_Total[s].*which += amount;
    m_Recent[s].*which += amount;
    m_Buckets[size_t(m_Head)][s].*which += amount;
}

void StatisticsData::AddDamage(int source, const BigInteger& amount) {
    Add(source, amount, &Pair::damage);
}

void StatisticsData::AddGold(int source, const BigInteger& amount) {
    Add(source, amount, &Pair::gold);
}

void StatisticsData::Advance(double seconds) {
    if (!(seconds > 0.0) || !std::isfinite(seconds)) return;
    m_IntoSecond += seconds;
    // This also keeps the loop below to fewer than WINDOW_SECONDS turns after a long gap.
    if (m_IntoSecond >= double(WINDOW_SECONDS)) {
        // The whole window has passed: nothing in it is recent any more.
        ClearRecent();
        m_IntoSecond = std::fmod(m_IntoSecond, 1.0);
        return;
    }
    while (m_IntoSecond >= 1.0) {
        m_IntoSecond -= 1.0;
        // The buckets form a ring: the one after the head is the oldest. Its amounts leave the
        // recent sum, then it is emptied to collect the new second.
        m_Head = (m_Head + 1) % WINDOW_SECONDS;
        Pairs& leaving = m_Buckets[size_t(m_Head)];
        for (size_t s = 0; s < leaving.size(); ++s) {
            if (!leaving[s].damage.IsZero()) {
                m_Recent[s].damage -= leaving[s].damage;
                leaving[s].damage = BigInteger();
            }
            if (!leaving[s].gold.IsZero()) {
                m_Recent[s].gold -= leaving[s].gold;
                leaving[s].gold = BigInteger();
            }
        }
    }
}

void StatisticsData::ClearRecent() {
    for (Pairs& bucket : m_Buckets)
        bucket.fill(Pair{});
    m_Recent.fill(Pair{});
}

// Grown also moves the seen mark, so it may run only once per counter here. The stage is major x
// 10 + minor: major 2, minor 7 gives 27, but a furthest major of 3 gives 30, and the best never
// drops.
void StatisticsData::Sync(int majorStageIdx, int minorStageIdx, int maxMajorStageIdx) {
    const RunStats& run = RunStats::Current();
    m_Kills += BigInteger(Grown(run.kills, m_SeenKills));
    const int cleared = AddCount(m_BossesCleared, Grown(run.bossesCleared, m_SeenCleared));
    const int failed = AddCount(m_BossesFailed, Grown(run.bossesFailed, m_SeenFailed));
    const int runs = AddCount(m_DungeonRuns, Grown(run.dungeonRuns, m_SeenRuns));
    const int64_t stage = std::max(int64_t(std::max(majorStageIdx, 0)) * 10 + std::clamp(minorStageIdx, 0, 9),
                                   int64_t(std::max(maxMajorStageIdx, 0)) * 10);
    const int best = int(std::min<int64_t>(std::max<int64_t>(m_BestStage, stage), INT32_MAX));
    // Ints go straight into the row: nothing to fold later, nothing allocated.
    if (cleared != m_BossesCleared && !m_User.IsNull()) m_User.f_bossesCleared(cleared);
    if (failed != m_BossesFailed && !m_User.IsNull()) m_User.f_bossesFailed(failed);
    if (runs != m_DungeonRuns && !m_User.IsNull()) m_User.f_dungeonRuns(runs);
    if (best != m_BestStage && !m_User.IsNull()) m_User.f_bestStage(best);
    // Set only now, as the comparisons above need the old values to tell what changed.
    m_BossesCleared = cleared;
    m_BossesFailed = failed;
    m_DungeonRuns = runs;
    m_BestStage = best;
}

// Marks the run's present counts as seen without adding them, so the next Sync counts only what
// comes after.
void StatisticsData::ForgetRunSoFar() {
    const RunStats& run = RunStats::Current();
    m_SeenKills = run.kills;
    m_SeenCleared = run.bossesCleared;
    m_SeenFailed = run.bossesFailed;
    m_SeenRuns = run.dungeonRuns;
}

// Syncs first, so that the kills written below include the latest ones.
void StatisticsData::Fold(int majorStageIdx, int minorStageIdx, int maxMajorStageIdx) {
    Sync(majorStageIdx, minorStageIdx, maxMajorStageIdx);
    std::string text;
    for (size_t s = 0; s < m_Rows.size(); ++s) {
        if (m_Rows[s].IsNull()) continue;
        IntegerUtil::Convert(m_Total[s].damage, "", text);
        m_Rows[s].f_damage(text);
        IntegerUtil::Convert(m_Total[s].gold, "", text);
        m_Rows[s].f_gold(text);
    }
    if (!m_User.IsNull()) {
        IntegerUtil::Convert(m_Kills, "", text);
        m_User.f_kills(text);
    }
}

} // namespace edgefall
