#pragma once
// The game's process-wide state as a fresh process holds it: no listeners on the event bus, the
// authored tables with no records cached, no language loaded (English chosen, so no test reads
// the machine's locale), the real wall clock, no run counters, no staggered first swing
// pending, no battle sound player, the drawing size and quality of a new engine, no shared
// settings. Every fixture, scene test and bench that plays a game in a process shared with others
// starts here, and ends here, so no test leaves state to the next.
#include "app/LocalizationManager.h"
#include "battle/BattleSound.h"
#include "battle/Sword.h"
#include "core/EventManager.h"
#include "core/NumberNotation.h"
#include "core/RunStats.h"
#include "core/StaticParams.h"
#include "core/TimeUtil.h"
#include "data/DatabaseManager.h"
#include "engine/Application.h"
#include "engine/Haptics.h"
#include "engine/Screen.h"

namespace edgefall::testing {

inline void ResetGameState() {
    EventManager::Instance().ResetForTests();
    DatabaseManager::Instance().ResetForTests();
    LocalizationManager::ResetInstance();
    Application::SetSystemLanguage(SystemLanguage::English);
    TimeUtil::SetClock({});
    RunStats::Current().Reset();
    Sword::s_FirstAttackDelay = 0.f;
    BattleSound::Set(nullptr);
    // What the settings screen applies at every start of the main scene.
    Screen::Reset();
    Application::SetQualityLevel(1);
    StaticParams::DeleteValue(StaticParams::VIBRATION);
    StaticParams::DeleteValue(StaticParams::LOW_QUALITY);
    Haptics::ResetCount();
    Notation::SetCurrent(NumberNotation::Letters); // a Korean game's test leaves Korean units in force
}

} // namespace edgefall::testing
