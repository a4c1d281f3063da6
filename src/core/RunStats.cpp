/*
 * Keeps the process's one RunStats record in a static built on first use.
 */
#include "core/RunStats.h"

namespace edgefall {

RunStats& RunStats::Current() {
    static RunStats s_Stats;
    return s_Stats;
}

} // namespace edgefall
