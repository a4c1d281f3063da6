#pragma once
// Counters for the end-of-run report. The stage flow feeds the stage and boss counts; the
// battle's counts arrive through RunStatsCounter (events) or through direct calls.
#include "core/BigInteger.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace edgefall {

struct RunStats final {
    int64_t stagesCleared = 0; // minor stages won, boss stages included
    int64_t bossesCleared = 0;
    int64_t bossesFailed = 0; // timer run out or given up
    int64_t rebirths = 0;
    int64_t kills = 0;
    int64_t hits = 0;
    int64_t criticals = 0;
    int64_t touches = 0;
    int64_t feverCount = 0;
    int64_t levelUps = 0;
    int64_t dungeonRuns = 0; // max-damage runs played to the end of their time
    // Payments that went through, and what was bought: a forge or shop row's id, or
    // "ARMORY_LEVEL_UP", "ARMORY_UPGRADE", "ARMORY_UNLOCK".
    BigInteger goldSpent;
    BigInteger rubiesSpent;
    std::map<std::string, int64_t, std::less<>> purchases;

    void CountPurchase(std::string_view kind) {
        auto it = purchases.find(kind);
        if (it == purchases.end()) it = purchases.emplace(std::string(kind), 0).first;
        ++it->second;
    }

    void Reset() { *this = RunStats{}; }

    // The one record of the process; scenes come and go, the run's counts stay.
    static RunStats& Current();
};

} // namespace edgefall
