#pragma once
// Frame time. Advanced only by the engine loop; gameplay never reads a clock of its own.
#include <cstdint>

namespace edgefall {

class Time final {
  public:
    // Scaled game seconds since start-up (timeScale applies).
    static float time() { return float(s_Time); }
    static double timeAsDouble() { return s_Time; }
    // Scaled seconds of this frame.
    static float deltaTime() { return s_DeltaTime; }
    // Seconds of this frame, ignoring timeScale.
    static float unscaledDeltaTime() { return s_UnscaledDeltaTime; }
    static float unscaledTime() { return float(s_UnscaledTime); }
    static double unscaledTimeAsDouble() { return s_UnscaledTime; }
    static float timeScale() { return s_TimeScale; }
    // Negative values are clamped to 0 (paused game time).
    static void SetTimeScale(float scale) { s_TimeScale = scale < 0.f ? 0.f : scale; }
    // Frames stepped so far; the first frame is 1.
    static int frameCount() { return s_FrameCount; }
    // Real seconds as the loop measured them (fixed steps in headless runs and tests).
    static float realtimeSinceStartup() { return float(s_UnscaledTime); }

    // Loop use only: starts a frame of dt real seconds.
    static void Advance(float unscaledDt);
    // Back to zero (a new engine).
    static void Reset();

  private:
    static inline double s_Time = 0.0;
    static inline double s_UnscaledTime = 0.0;
    static inline float s_DeltaTime = 0.f;
    static inline float s_UnscaledDeltaTime = 0.f;
    static inline float s_TimeScale = 1.f;
    static inline int s_FrameCount = 0;
};

} // namespace edgefall
