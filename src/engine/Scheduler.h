#pragma once
// Engine-private: the invoke timers and routines of components. Not for game code.
#include "engine/Object.h"

#include <cstddef>

namespace edgefall::detail {

// Invoke timers and routines, keyed by owning component.
struct Scheduler {
    enum class Phase { AfterUpdate, EndOfFrame };
    static void TickInvokes();
    static void TickRoutines(Phase phase);
    static bool inEndOfFrame();
    static void CancelOwner(ObjectId owner); // invokes and routines
    static void Reset();
    static std::size_t routineCount();
    static std::size_t invokeCount();
};

} // namespace edgefall::detail
