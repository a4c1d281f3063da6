#pragma once
// Rumble on a connected game controller; nothing where none is connected (and headless).
namespace edgefall {

class Haptics final {
  public:
    // strength 0..1, for durationMs milliseconds.
    static void Rumble(float strength, int durationMs);
    // A controller that can rumble is connected.
    static bool available();
    // Rumbles asked for so far, played or not (for tests).
    static int requestCount();
    static void ResetCount();
};

} // namespace edgefall
