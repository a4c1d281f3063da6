#include "battle/HapticFeedback.h"

#include "core/StaticParams.h"
#include "engine/Haptics.h"

namespace edgefall {
namespace {

class ControllerRumble final : public IHapticFeedback {
  public:
    void PlayMediumImpact() override {
        // Checked here as well as by the callers: every pulse, whoever asks for it, obeys the setting.
        if (!StaticParams::GetValue<bool>(StaticParams::VIBRATION, true)) return;
        Haptics::Rumble(HapticFeedback::MEDIUM_IMPACT_STRENGTH, HapticFeedback::MEDIUM_IMPACT_MS);
    }
};

ControllerRumble g_Rumble;
IHapticFeedback* g_Feedback = nullptr;

} // namespace

namespace HapticFeedback {

IHapticFeedback& Get() {
    return g_Feedback ? *g_Feedback : g_Rumble;
}
void Set(IHapticFeedback* feedback) {
    g_Feedback = feedback;
}

} // namespace HapticFeedback

} // namespace edgefall
