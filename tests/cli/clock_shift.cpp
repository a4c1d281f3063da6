// Preloaded into a run of the game by time_away.sh: the wall clock reads EDGEFALL_TEST_CLOCK_SHIFT
// seconds away from the real one, so a save can be made "two hours ago". Tests only.
#include <dlfcn.h>
#include <stdlib.h>
#include <time.h>

extern "C" int clock_gettime(clockid_t id, struct timespec* ts) {
    static int (*real)(clockid_t, struct timespec*);
    if (!real) real = (int (*)(clockid_t, struct timespec*))dlsym(RTLD_NEXT, "clock_gettime");
    const int r = real(id, ts);
    const char* shift = getenv("EDGEFALL_TEST_CLOCK_SHIFT");
    if (r == 0 && shift && (id == CLOCK_REALTIME || id == CLOCK_REALTIME_COARSE)) ts->tv_sec += atol(shift);
    return r;
}
