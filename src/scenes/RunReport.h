#pragma once
// The end-of-run report of a headless or windowed run (--report): the player's state, what was
// bought and met, the run's counts and a timeline of how it went.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace edgefall::scenes {

// How the run went over time, for the report: the moments of the first milestones, the longest
// run of boss fails without a clear in between, and snapshots at fixed game times. Polled once a
// frame; a boss fight lasts longer than a frame, so no clear or fail is missed between polls.
class RunTimeline final {
  public:
    void Poll();
    nlohmann::json ToJson() const;

  private:
    // 1, 5, 10, 15, 30 and 45 minutes, then every hour.
    static double NextSampleAfter(double t);
    nlohmann::json Sample(double t) const;

    int64_t m_Failed = 0, m_Cleared = 0, m_Streak = 0, m_LongestStreak = 0;
    int m_LongestStreakMajor = 0;
    int m_MajorReached = 0;
    std::vector<long> m_MajorAt;
    std::optional<double> m_FirstStage, m_FirstBoss;
    double m_NextSample = 60.0;
    std::vector<nlohmann::json> m_Samples;
};

// The whole report, as JSON, at this moment of the run.
nlohmann::json RunReport(const RunTimeline& timeline);

} // namespace edgefall::scenes
