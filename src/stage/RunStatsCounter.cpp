/*
 * Adds to the current run's hit and touch counters as battle events arrive, listening from Awake
 * until OnDestroy.
 */
#include "stage/RunStatsCounter.h"

#include "core/EventIds.h"
#include "core/EventManager.h"
#include "core/RunStats.h"

namespace edgefall {

void RunStatsCounter::Awake() {
    // Captures nothing and looks up the current stats on each event, so it holds no old record.
    auto cb = [](std::string_view id, const void*, const EventParam&) {
        if (id == EventId::ADD_DAMAGE)
            ++RunStats::Current().hits;
        else if (id == EventId::FEEL_FEVER_GAUGE)
            ++RunStats::Current().touches;
    };
    EventManager::Instance().Listen(EventId::ADD_DAMAGE, this, cb);
    EventManager::Instance().Listen(EventId::FEEL_FEVER_GAUGE, this, cb);
}

void RunStatsCounter::OnDestroy() {
    EventManager::Instance().UnlistenAll(this);
}

} // namespace edgefall
