#pragma once
// The per-minute record of a run (--csv FILE), for the balance plots: a header, then one row
// every game minute:
//
//   t,stage,level,gold,rubies,dps,bossesCleared,bossesFailed,failStreak
//
// t is game seconds; stage the current major-minor stage; gold and rubies what is held. dps is
// the damage of every hit announced over the last minute ("ADD_DAMAGE": swords, axes, touches,
// the dungeon's hits too) divided by 60, truncated (by the seconds since the last row when a long
// step passed several minutes at once). Gold, rubies and dps are plain decimal
// integers of any length. The boss counts are the run's; failStreak is the fails of the current
// major stage's boss since it was last beaten. Polled once a frame; nothing is allocated between
// rows.
#include "core/BigInteger.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace edgefall::scenes {

class RunCsv final {
  public:
    static constexpr double ROW_INTERVAL = 60.0;

    RunCsv() = default;
    RunCsv(const RunCsv&) = delete;
    RunCsv& operator=(const RunCsv&) = delete;
    ~RunCsv();

    // Creates the file, writes the header and starts listening; false with the reason otherwise.
    bool Open(const std::string& path, std::string* error);
    // After each frame's step; nothing when not open.
    void Poll();

    bool isOpen() const { return m_File != nullptr; }
    int rows() const { return m_Rows; }

  private:
    // The row of game second t, the damage since the last row spread over its span of seconds.
    void WriteRow(double t, double span);

    std::FILE* m_File = nullptr;
    std::string m_Path;
    bool m_WriteFailed = false;
    int m_Rows = 0;
    double m_NextRow = ROW_INTERVAL;
    double m_LastRow = 0.0;
    BigInteger m_Damage; // since the last row
    int64_t m_Failed = 0, m_Cleared = 0, m_Streak = 0;
    int m_StreakMajor = -1;
};

} // namespace edgefall::scenes
