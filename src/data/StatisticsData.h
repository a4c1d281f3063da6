#pragma once
// The player's lifetime statistics: damage and gold by source (the Statistics rows), kills,
// bosses cleared and failed, the best stage and the dungeon runs (User columns), and the last
// minute of damage and gold by source, which lives in memory only.
//
// A hit adds into exact big numbers held here: no text is written and nothing is allocated, so
// the totals stay exact at any size a hit itself can reach. The rows get the totals as text when
// the game is saved (Fold). The run counts the stage flow keeps (RunStats) are taken over as they
// grow (Sync), so a kill is counted in one place only.
#include "core/BigInteger.h"
#include "data/Entities.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace edgefall {

class Table;

namespace StatSource {
// Armory slots counted apart; the sword of a slot past these is not counted.
inline constexpr int MAX_SLOTS = 8;
// The main sword of armory slot i is source i.
enum : int { AXES = MAX_SLOTS, TOUCH, BOXES, FEVER, BOOSTS, COUNT };
// Its Statistics row: "Slot 0", "Slot 1", ..., "Axes", "Touch", "Boxes", "Fever", "Boosts".
std::string RowName(int source);
} // namespace StatSource

class StatisticsData final {
  public:
    static constexpr int WINDOW_SECONDS = 60;

    // Counts in memory only, stores nothing.
    StatisticsData();
    // Over the Statistics rows (a source without a row is counted but not stored) and the User row.
    StatisticsData(Table* statistics, E_User user);

    // Out-of-range sources are ignored. Negative amounts are not counted (the rules keep totals
    // at 0 or more).
    void AddDamage(int source, const BigInteger& amount);
    void AddGold(int source, const BigInteger& amount);

    const BigInteger& damage(int source) const { return Get(m_Total, source).damage; }
    const BigInteger& gold(int source) const { return Get(m_Total, source).gold; }
    // Over the last WINDOW_SECONDS seconds of game time (the current second included).
    const BigInteger& recentDamage(int source) const { return Get(m_Recent, source).damage; }
    const BigInteger& recentGold(int source) const { return Get(m_Recent, source).gold; }
    bool stored(int source) const;

    // Game time passed: the window moves on by whole seconds and drops what fell out of it.
    void Advance(double seconds);
    void ClearRecent();

    const BigInteger& kills() const { return m_Kills; }
    int bossesCleared() const { return m_BossesCleared; }
    int bossesFailed() const { return m_BossesFailed; }
    // major x 10 + minor of the furthest stage reached; 0 is the first stage.
    int bestStage() const { return m_BestStage; }
    int dungeonRuns() const { return m_DungeonRuns; }

    // Takes over what the run's counts (RunStats) grew by since the last look, and the stage the
    // player stands on or the furthest major stage reached (a save from before kept no best).
    // Allocates nothing.
    void Sync(int majorStageIdx, int minorStageIdx, int maxMajorStageIdx = 0);
    // Only what the run counts from now on: for a game put into the store in the middle of a run.
    void ForgetRunSoFar();
    // Sync, then the totals as text into the rows: the save calls it (writing text may allocate).
    void Fold(int majorStageIdx, int minorStageIdx, int maxMajorStageIdx = 0);

  private:
    struct Pair {
        BigInteger damage, gold;
    };
    using Pairs = std::array<Pair, StatSource::COUNT>;
    static const Pair& Get(const Pairs& pairs, int source);
    void Add(int source, const BigInteger& amount, BigInteger Pair::*which);

    Pairs m_Total, m_Recent;
    std::vector<Pairs> m_Buckets; // one per second of the window, m_Head the current one
    int m_Head = 0;
    double m_IntoSecond = 0.0;
    std::array<E_Statistics, StatSource::COUNT> m_Rows;
    E_User m_User;
    BigInteger m_Kills;
    int m_BossesCleared = 0, m_BossesFailed = 0, m_BestStage = 0, m_DungeonRuns = 0;
    int64_t m_SeenKills = 0, m_SeenCleared = 0, m_SeenFailed = 0, m_SeenRuns = 0;
};

} // namespace edgefall
