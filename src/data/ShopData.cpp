/*
 * Works out how long a shop offer still waits and pulls stored times that lie ahead of the clock
 * back to now.
 */
#include "data/ShopData.h"

#include "engine/Log.h"

#include <algorithm>
#include <spdlog/fmt/fmt.h>
#include <string>

namespace edgefall {

// For 300 s taken at 1,000,000, now 1,100,000 leaves 200,000; now 900,000 would leave 400,000 and
// is capped at 300,000. Once the wait is over the result is negative.
double ShopData::RemainingMs(double takenAt, int durationSeconds, double now) {
    const double duration = durationSeconds * 1000.0;
    // min() keeps a NaN stamp's NaN, which reads as "not waiting" below any comparison.
    return std::min(takenAt + duration - now, duration);
}

void ShopData::ClampFutureTimes(double now) {
    const auto clamp = [now](const char* name, double stored, auto write) {
        // Written as a negation so that a NaN time is left alone too.
        if (!(stored > now)) return;
        Log::Info(fmt::format("[ShopData] {} lies ahead of the clock; taken now", name));
        write(now);
    };
    clamp("buyPressAttackTime", m_BuyPressAttackTime, [this](double v) { buyPressAttackTime(v); });
    clamp("buyGoldBoostTime", m_BuyGoldBoostTime, [this](double v) { buyGoldBoostTime(v); });
    clamp("buyExpBoostTime", m_BuyExpBoostTime, [this](double v) { buyExpBoostTime(v); });
    clamp("buyRubyGetTime", m_BuyRubyGetTime, [this](double v) { buyRubyGetTime(v); });
    clamp("buyResetSkillCooltimeTime", m_BuyResetSkillCooltimeTime,
          [this](double v) { buyResetSkillCooltimeTime(v); });
}

} // namespace edgefall
