/*
 * Works out how long the game was closed and runs the game's clock from the save's moment while
 * that time is played. Begin decides once per run, notes gold, experience, level and run counts,
 * and installs a clock driven by game time. GainsSoFar subtracts those starting values from the
 * current ones. Finish or Stop then freezes the gains in m_Result; only Finish puts the real clock
 * back. Begin needs the save to be loaded already, since the save time and the starting values
 * come from it.
 */
#include "scenes/TimeAway.h"

#include "core/RunStats.h"
#include "data/DatabaseManager.h"
#include "data/UserData.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"

#include <spdlog/fmt/fmt.h>

#include <chrono>
#include <cmath>

namespace edgefall::scenes {
namespace {

constexpr double FRAMES_PER_SECOND = 60.0;

std::chrono::system_clock::duration ToDuration(double seconds) {
    return std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::duration<double>(seconds));
}

std::string GainsLine(const TimeAwayGains& g) {
    return fmt::format("+{} gold, +{} exp, +{} levels, {} stages, {} bosses cleared, {} failed",
                       g.gold.ToString(), g.exp, g.levels, g.stages, g.bossesCleared, g.bossesFailed);
}

} // namespace

TimeAway& TimeAway::Instance() {
    static TimeAway instance;
    return instance;
}

// Exactly 60 s away still gives 0, 90 s gives 90, and 13 h gives 43,200 with capped set. The
// negated comparisons also turn a NaN time into 0. capped may be null, and is otherwise always
// written.
double TimeAway::SecondsToPlay(double savedAt, double now, bool* capped) {
    if (capped) *capped = false;
    // Never saved with a time (a new game, a save from before), or a clock set back: nothing.
    if (!(savedAt > 0.0) || !(now > savedAt)) return 0.0;
    const double away = (now - savedAt) / 1000.0;
    if (away <= MIN_SECONDS) return 0.0;
    if (away > MAX_SECONDS) {
        if (capped) *capped = true;
        return MAX_SECONDS;
    }
    return away;
}

void TimeAway::Begin() {
    if (m_Decided) return; // one catch-up per run: a save loaded again later is not one
    // Set ahead of the later early returns, so a refusal (not allowed, switched off, too short) is
    // final for this run as well.
    m_Decided = true;
    if (!m_Allowed) return;
    if (PlayerPrefs::GetInt(PREF_KEY, 1) == 0) {
        Log::Info("Time away: off in the settings");
        return;
    }
    auto& db = DatabaseManager::Instance();
    UserData& user = db.userData();
    const double savedAt = user.savedAt();
    const double now = TimeUtil::CurrentMilliseconds();
    bool capped = false;
    const double seconds = SecondsToPlay(savedAt, now, &capped);
    if (seconds <= 0.0) {
        if (savedAt > 0.0 && now < savedAt)
            Log::Info("Time away: the clock reads before the last save; nothing to play");
        return;
    }
    // 90 s makes 5,400 frames; the cap of 12 h makes 2,592,000, which fits an int easily.
    const int frames = int(std::lround(seconds * FRAMES_PER_SECOND));
    if (frames <= 0) return;

    m_Active = true;
    m_Frames = frames;
    m_StartFrame = Time::frameCount();
    m_StartTime = Time::timeAsDouble();
    m_Gains = {};
    m_Gains.seconds = seconds;
    m_Gains.away = (now - savedAt) / 1000.0;
    m_Gains.capped = capped;
    // Starting values for GainsSoFar, taken before the first frame of the catch-up can change
    // them.
    m_Gold = user.gold();
    m_Exp = user.exp();
    m_Level = user.level();
    const RunStats& run = RunStats::Current();
    m_Stages = run.stagesCleared;
    m_BossesCleared = run.bossesCleared;
    m_BossesFailed = run.bossesFailed;

    // The save's moment plus the game time played since it. Past the cap the oldest hours are
    // dropped at once, so a catch-up stopped and started again only plays what is left of the cap.
    const auto real = m_RealClock ? m_RealClock() : std::chrono::system_clock::now();
    // Counted back from now by the capped time, not by the time away: closed for 20 h, the clock
    // starts 12 h ago and the first 8 h are skipped.
    const auto savedMoment = real - ToDuration(seconds);
    const double startTime = m_StartTime;
    // Captures plain values, so the clock does not depend on this object's later state. It moves
    // only with game time, however fast the frames are run.
    TimeUtil::SetClock(
        [savedMoment, startTime] { return savedMoment + ToDuration(Time::timeAsDouble() - startTime); });
    Log::Info(fmt::format("Time away: closed for {}; catching up {}{} at full speed", SpanText(m_Gains.away),
                          SpanText(seconds), capped ? " (the most)" : ""));
}

// A stored result counts as well, because Finish logs this number after it has cleared m_Active.
int TimeAway::framesPlayed() const {
    return m_Active || m_Result ? Time::frameCount() - m_StartFrame : 0;
}

double TimeAway::secondsPlayed() const {
    return m_Active ? Time::timeAsDouble() - m_StartTime : m_CaughtUp;
}

// Differences from the start: 1,000 gold then and 1,500 now gives 500, and gold spent meanwhile
// lowers it. While active, seconds still holds the planned length, so callers that want the played
// time replace it.
TimeAwayGains TimeAway::GainsSoFar() const {
    if (m_Result) return *m_Result;
    TimeAwayGains g = m_Gains;
    if (!m_Active) return g;
    UserData& user = DatabaseManager::Instance().userData();
    const RunStats& run = RunStats::Current();
    g.gold = user.gold() - m_Gold;
    g.exp = int64_t(user.exp()) - m_Exp;
    g.levels = user.level() - m_Level;
    g.stages = run.stagesCleared - m_Stages;
    g.bossesCleared = run.bossesCleared - m_BossesCleared;
    g.bossesFailed = run.bossesFailed - m_BossesFailed;
    return g;
}

bool TimeAway::Finish() {
    if (!m_Active) return false;
    // Must come before m_Active is cleared; otherwise GainsSoFar would return only what Begin
    // filled in, with no gold or stages.
    TimeAwayGains g = GainsSoFar();
    m_CaughtUp = Time::timeAsDouble() - m_StartTime;
    g.seconds = m_CaughtUp;
    m_Result = g;
    m_Active = false;
    TimeUtil::SetClock(m_RealClock);
    Log::Info(fmt::format("Time away: caught up {} ({} frames): {}", SpanText(g.seconds), framesPlayed(),
                          GainsLine(g)));
    return true;
}

void TimeAway::Stop() {
    if (!m_Active) return;
    TimeAwayGains g = GainsSoFar();
    m_CaughtUp = Time::timeAsDouble() - m_StartTime;
    Log::Info(fmt::format("Time away: stopped after {} of {}: {}; the rest is played at the next start",
                          SpanText(m_CaughtUp), SpanText(g.seconds), GainsLine(g)));
    // Replaced only after the log line, which needs the planned length for its "stopped after 1 h
    // of 3 h".
    g.seconds = m_CaughtUp;
    g.complete = false;
    m_Result = g;
    m_Active = false;
}

// Gives JSON null when no catch-up has begun. During one, the planned length is swapped for the
// seconds played up to now.
nlohmann::json TimeAway::ReportJson() const {
    if (!m_Result && !m_Active) return nullptr;
    TimeAwayGains g = GainsSoFar();
    if (!m_Result) g.seconds = secondsPlayed();
    return {{"seconds", g.seconds},
            {"gold", g.gold.ToString()},
            {"exp", g.exp},
            {"levels", g.levels},
            {"stages", g.stages},
            {"bossesCleared", g.bossesCleared},
            {"bossesFailed", g.bossesFailed}};
}

std::string TimeAway::SpanText(double seconds) {
    const int64_t s = int64_t(std::floor(std::max(0.0, seconds)));
    const int64_t h = s / 3600, m = (s / 60) % 60;
    if (h > 0 && m > 0) return fmt::format("{} h {} min", h, m);
    if (h > 0) return fmt::format("{} h", h);
    if (m > 0) return fmt::format("{} min", m);
    return fmt::format("{} s", s);
}

// Also forgets the allowed flag and the real clock given by the caller. A clock already installed
// in TimeUtil is not touched.
void TimeAway::Reset() {
    *this = TimeAway{};
}

} // namespace edgefall::scenes
