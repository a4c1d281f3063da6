/*
 * Counts, checks and clamps rumble requests before passing them to one shared, replaceable device.
 */
#include "engine/Haptics.h"

#include <algorithm>
#include <cmath>

namespace edgefall {
namespace {
int s_Requests = 0;
RumbleDevice* s_Device = nullptr;
} // namespace

void Haptics::Rumble(float strength, int durationMs) {
    // Counted first, so requests with no device count too.
    ++s_Requests;
    if (!s_Device || !s_Device->canRumble()) return;
    // NaN would slip through clamp, so a non-finite strength, infinity included, becomes 0 and
    // plays nothing.
    const float s = std::isfinite(strength) ? std::clamp(strength, 0.f, 1.f) : 0.f;
    const int ms = std::clamp(durationMs, 0, MAX_DURATION_MS);
    if (s <= 0.f || ms <= 0) return;
    s_Device->Rumble(s, ms);
}
bool Haptics::available() {
    return s_Device && s_Device->canRumble();
}
int Haptics::requestCount() {
    return s_Requests;
}
void Haptics::ResetCount() {
    s_Requests = 0;
}
void Haptics::SetDevice(RumbleDevice* device) {
    s_Device = device;
}
RumbleDevice* Haptics::device() {
    return s_Device;
}

} // namespace edgefall
