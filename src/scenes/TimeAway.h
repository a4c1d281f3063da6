#pragma once
// The time the game was closed, played when it starts again: the ordinary frames, untouched, with
// the wall clock reading the save's moment plus the game time played since, so the shop's timers
// and the dungeon tickets pass as they would have. The save is loaded in the splash's first frame,
// which calls Begin; the frame loop steps while catchingUp(), and the main scene's window
// controller calls Finish on the frame that plays the last of it.
#include "core/BigInteger.h"
#include "core/TimeUtil.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace edgefall::scenes {

struct TimeAwayGains {
    double seconds = 0.0; // game seconds played
    double away = 0.0;    // seconds the game was closed (before the cap)
    bool capped = false;  // away longer than MAX_SECONDS
    bool complete = true; // false: stopped before the end (the window closed)
    BigInteger gold;
    int64_t exp = 0;
    int levels = 0;
    int64_t stages = 0;
    int64_t bossesCleared = 0;
    int64_t bossesFailed = 0;
};

class TimeAway final {
  public:
    static constexpr double MIN_SECONDS = 60.0;          // closed this long or less: nothing to play
    static constexpr double MAX_SECONDS = 12 * 3600.0;   // the most that is played
    static constexpr const char* PREF_KEY = "TIME_AWAY"; // int: absent or 1 on, 0 off

    static TimeAway& Instance();

    // Off for this process (--no-time-away, a screenshot); on by default.
    void SetAllowed(bool allowed) { m_Allowed = allowed; }
    // The clock to go back to once caught up; empty: the system clock.
    void SetRealClock(TimeUtil::Clock clock) { m_RealClock = std::move(clock); }

    // The seconds to play for a save made at savedAt when the clock reads now (both TimeUtil
    // milliseconds); 0 when there is nothing to play.
    static double SecondsToPlay(double savedAt, double now, bool* capped = nullptr);

    // Just after the save is loaded: decides, and when there is time to play, sets the clock.
    void Begin();
    bool catchingUp() const { return m_Active && framesPlayed() < m_Frames; }
    bool active() const { return m_Active; }
    bool decided() const { return m_Decided; }
    int framesPlayed() const;
    int framesToPlay() const { return m_Frames; }
    double secondsPlayed() const;
    double secondsToPlay() const { return m_Gains.seconds; }
    // The game seconds the catch-up took in all (0 until one has run): what a clock that follows
    // game time leaves out to stay on the real moment afterwards.
    double secondsCaughtUp() const { return m_CaughtUp; }

    // The last frame is played: gains counted, the real clock back. Once; false when not active.
    bool Finish();
    // The run ends before the end (the window closed): the clock stays on the played moment, so
    // the save made on the way out keeps the rest for the next start.
    void Stop();

    // The result of the catch-up of this run, once finished or stopped.
    const std::optional<TimeAwayGains>& result() const { return m_Result; }
    // The gains so far (the catch-up's own when finished).
    TimeAwayGains GainsSoFar() const;
    // For --report: {seconds, gold, exp, levels, stages, bossesCleared, bossesFailed} or null.
    nlohmann::json ReportJson() const;

    // "3 h 12 min", "45 min", "50 s": the span as the window says it.
    static std::string SpanText(double seconds);

    // Back to a fresh process (tests).
    void Reset();

  private:
    bool m_Allowed = true;
    bool m_Decided = false;
    bool m_Active = false;
    TimeUtil::Clock m_RealClock;
    int m_StartFrame = 0;
    int m_Frames = 0;
    double m_StartTime = 0.0;
    double m_CaughtUp = 0.0;
    // At the start: what the gains are counted from.
    BigInteger m_Gold;
    int64_t m_Exp = 0;
    int m_Level = 0;
    int64_t m_Stages = 0, m_BossesCleared = 0, m_BossesFailed = 0;
    TimeAwayGains m_Gains; // seconds, away and capped set at Begin
    std::optional<TimeAwayGains> m_Result;
};

} // namespace edgefall::scenes
