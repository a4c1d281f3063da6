/*
 * Steps the scaled and unscaled clocks together, one call per frame.
 */
#include "engine/Time.h"

namespace edgefall {

void Time::Advance(float unscaledDt) {
    if (!(unscaledDt >= 0.f)) unscaledDt = 0.f; // NaN or negative from a bad clock
    s_UnscaledDeltaTime = unscaledDt;
    // At timeScale 0.5 a 0.02 s frame adds 0.01 to s_Time.
    s_DeltaTime = unscaledDt * s_TimeScale;
    s_UnscaledTime += unscaledDt;
    s_Time += s_DeltaTime;
    ++s_FrameCount;
}

void Time::Reset() {
    s_Time = 0.0;
    s_UnscaledTime = 0.0;
    s_DeltaTime = 0.f;
    s_UnscaledDeltaTime = 0.f;
    s_TimeScale = 1.f;
    s_FrameCount = 0;
}

} // namespace edgefall
