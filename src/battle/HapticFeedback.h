#pragma once
// The device's vibration. Desktops have none, so the default does nothing but count; tests and a
// phone build can put their own in.
namespace edgefall {

class IHapticFeedback {
  public:
    virtual ~IHapticFeedback() = default;
    virtual void PlayMediumImpact() = 0;
};

namespace HapticFeedback {

// The feedback in use: the one set, else the silent desktop one.
IHapticFeedback& Get();
// Null goes back to the silent one.
void Set(IHapticFeedback* feedback);
// Medium impacts asked of the silent one so far.
int silentImpactCount();

} // namespace HapticFeedback

} // namespace edgefall
