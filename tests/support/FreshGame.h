#pragma once
// The game's process-wide state as a fresh process holds it: the authored tables with no records
// cached, no language loaded, no run counters, no staggered first swing pending. Benches and
// tests that play several games in one process start each from here.
#include "app/LocalizationManager.h"
#include "battle/Sword.h"
#include "core/RunStats.h"
#include "data/DatabaseManager.h"

namespace edgefall::testing {

inline void ResetGameState() {
    DatabaseManager::Instance().ResetForTests();
    LocalizationManager::ResetInstance();
    RunStats::Current().Reset();
    Sword::s_FirstAttackDelay = 0.f;
}

} // namespace edgefall::testing
