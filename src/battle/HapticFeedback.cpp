#include "battle/HapticFeedback.h"

namespace edgefall {
namespace {

class SilentHaptics final : public IHapticFeedback {
  public:
    void PlayMediumImpact() override { ++count; }
    int count = 0;
};

SilentHaptics g_Silent;
IHapticFeedback* g_Feedback = nullptr;

} // namespace

namespace HapticFeedback {

IHapticFeedback& Get() {
    return g_Feedback ? *g_Feedback : g_Silent;
}
void Set(IHapticFeedback* feedback) {
    g_Feedback = feedback;
}
int silentImpactCount() {
    return g_Silent.count;
}

} // namespace HapticFeedback

} // namespace edgefall
