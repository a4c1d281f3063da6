/*
 * Turns one replaceable clock into time stamps, dates and clock parts. The readings all go through
 * Now(), so a clock given to SetClock governs them together, while FromSecond only splits the span
 * it is handed.
 */
#include "core/TimeUtil.h"

#include <cmath>
#include <ctime>

namespace edgefall {
namespace {

TimeUtil::Clock& clock() {
    static TimeUtil::Clock c;
    return c;
}

std::chrono::system_clock::time_point Now() {
    const auto& c = clock();
    // An empty function tests false, so the system clock answers until SetClock hands one in.
    return c ? c() : std::chrono::system_clock::now();
}

// Local offset from UTC, in seconds, in force at the given instant.
long LocalOffsetSeconds(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    return local.tm_gmtoff;
}

constexpr std::time_t EPOCH_2015_UTC = 1420070400; // 2015-01-01T00:00:00Z

} // namespace

void TimeUtil::SetClock(Clock c) {
    clock() = std::move(c);
}

double TimeUtil::CurrentMilliseconds() {
    using namespace std::chrono;
    const auto now = Now();
    const double nowUtcMs = duration<double, std::milli>(now.time_since_epoch()).count();
    const std::time_t nowT = system_clock::to_time_t(now);
    const double nowLocalMs = nowUtcMs + double(LocalOffsetSeconds(nowT)) * 1000.0;
    // The offset is the one in force in 2015, not today's: in a zone at +1 then and +2 now, the
    // result is 3,600,000 ms more than the time elapsed.
    const double epochLocalMs =
        double(EPOCH_2015_UTC) * 1000.0 + double(LocalOffsetSeconds(EPOCH_2015_UTC)) * 1000.0;
    return nowLocalMs - epochLocalMs;
}

int64_t TimeUtil::UnixMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(Now().time_since_epoch()).count();
}

int32_t TimeUtil::CurrentSeconds() {
    // nearbyint follows the default rounding mode: to nearest, ties to even.
    return int32_t(std::nearbyint(CurrentMilliseconds() / 1000.0));
}

int32_t TimeUtil::Today() {
    const std::time_t t = std::chrono::system_clock::to_time_t(Now());
    std::tm local{};
    localtime_r(&t, &local);
    // tm_year counts from 1900 and tm_mon from 0, so 5 March 2024 gives 20240305.
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

// 90061 seconds (1 day, 1:01:01) give h 1, m 1 and s 1.
void TimeUtil::FromSecond(int64_t seconds, int32_t& h, int32_t& m, int32_t& s) {
    h = int32_t((seconds / 3600) % 24);
    m = int32_t((seconds / 60) % 60);
    s = int32_t(seconds % 60);
}

void TimeUtil::FromSecond(int64_t seconds, int32_t& m, int32_t& s) {
    m = int32_t((seconds / 60) % 60);
    s = int32_t(seconds % 60);
}

} // namespace edgefall
