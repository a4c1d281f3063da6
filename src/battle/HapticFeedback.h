#pragma once
// The medium-impact pulse of a critical hit. On a desktop it rumbles a connected game controller
// (nothing where none is), and only while the player's "VIBRATION" setting is on; tests and a phone
// build can put their own feedback in.
namespace edgefall {

class IHapticFeedback {
  public:
    virtual ~IHapticFeedback() = default;
    virtual void PlayMediumImpact() = 0;
};

namespace HapticFeedback {

// A short, half-strength rumble reads as a knock rather than a buzz.
inline constexpr float MEDIUM_IMPACT_STRENGTH = 0.5f;
inline constexpr int MEDIUM_IMPACT_MS = 40;

// The feedback in use: the one set, else the controller rumble.
IHapticFeedback& Get();
// Null goes back to the controller rumble.
void Set(IHapticFeedback* feedback);

} // namespace HapticFeedback

} // namespace edgefall
