#pragma once
// Rumble on a connected game controller; nothing where none is connected (and headless).
namespace edgefall {

// What plays a rumble: the window's game controllers (set by the SDL backend).
class RumbleDevice {
  public:
    virtual ~RumbleDevice() = default;
    // A connected controller can rumble.
    virtual bool canRumble() const = 0;
    // strength 0..1 (both motors), durationMs > 0; on every connected controller that can.
    virtual void Rumble(float strength, int durationMs) = 0;
};

class Haptics final {
  public:
    // strength 0..1, for durationMs milliseconds (clamped to those and to 10 s). A rumble replaces
    // the one playing.
    static void Rumble(float strength, int durationMs);
    // A controller that can rumble is connected.
    static bool available();
    // Rumbles asked for so far, played or not (for tests).
    static int requestCount();
    static void ResetCount();

    // Platform use: the device rumbles go to, or null (none). Not owned.
    static void SetDevice(RumbleDevice* device);
    static RumbleDevice* device();

    static constexpr int MAX_DURATION_MS = 10000;
};

} // namespace edgefall
