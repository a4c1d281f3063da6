#include "scenes/RunCsv.h"

#include "core/EventIds.h"
#include "core/EventManager.h"
#include "core/RunStats.h"
#include "data/DatabaseManager.h"
#include "data/UserData.h"
#include "engine/Log.h"
#include "engine/Time.h"

#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace edgefall::scenes {

RunCsv::~RunCsv() {
    if (!m_File) return;
    EventManager::Instance().UnlistenAll(this);
    std::fclose(m_File);
}

bool RunCsv::Open(const std::string& path, std::string* error) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        if (error) *error = std::strerror(errno);
        return false;
    }
    m_File = file;
    m_Path = path;
    std::fputs("t,stage,level,gold,rubies,dps,bossesCleared,bossesFailed,failStreak\n", m_File);
    std::fflush(m_File);
    EventManager::Instance().Listen(EventId::ADD_DAMAGE, this,
                                    [this](std::string_view, const void*, const EventParam& p) {
                                        if (const BigInteger* damage = p.AsBig()) m_Damage += *damage;
                                    });
    return true;
}

void RunCsv::Poll() {
    if (!m_File) return;
    const RunStats& run = RunStats::Current();
    const int major = DatabaseManager::Instance().userData().majorStageIdx();
    if (run.bossesFailed != m_Failed) {
        // A fail at another stage than the streak's is another boss: a streak of its own.
        if (major != m_StreakMajor) m_Streak = 0;
        m_Streak += run.bossesFailed - m_Failed;
        m_Failed = run.bossesFailed;
        m_StreakMajor = major;
    }
    if (run.bossesCleared != m_Cleared) {
        m_Cleared = run.bossesCleared;
        m_Streak = 0;
    }
    const double t = Time::timeAsDouble();
    if (t + 1e-6 < m_NextRow) return;
    // Minutes gone by unpolled (a frame of a long step) are not rows of their own, which would all
    // show the state at their end: one row at the minute reached, its damage over all of them.
    const double row = m_NextRow + std::floor((t + 1e-6 - m_NextRow) / ROW_INTERVAL) * ROW_INTERVAL;
    WriteRow(row, row - m_LastRow);
    m_LastRow = row;
    m_NextRow = row + ROW_INTERVAL;
}

void RunCsv::WriteRow(double t, double span) {
    const UserData& user = DatabaseManager::Instance().userData();
    const RunStats& run = RunStats::Current();
    BigInteger dps = m_Damage;
    dps /= BigInteger(std::max<int64_t>(1, std::llround(span)));
    m_Damage = BigInteger();
    const std::string row =
        fmt::format("{:.0f},{}-{},{},{},{},{},{},{},{}\n", t, user.majorStageIdx() + 1,
                    user.minorStageIdx() + 1, user.level(), user.gold().ToString(), user.ruby().ToString(),
                    dps.ToString(), run.bossesCleared, run.bossesFailed, m_Streak);
    ++m_Rows;
    // The run goes on without its record: a full disk is said once in the log.
    if (std::fputs(row.c_str(), m_File) < 0 || std::fflush(m_File) != 0) {
        if (!m_WriteFailed)
            Log::Warning(fmt::format("Cannot write the run record {}: {}", m_Path, std::strerror(errno)));
        m_WriteFailed = true;
    }
}

} // namespace edgefall::scenes
