#include "engine/Haptics.h"

namespace edgefall {
namespace {
int s_Requests = 0;
} // namespace

// Until the window's platform layer drives a controller, a rumble is only counted.
void Haptics::Rumble(float, int) {
    ++s_Requests;
}
bool Haptics::available() {
    return false;
}
int Haptics::requestCount() {
    return s_Requests;
}
void Haptics::ResetCount() {
    s_Requests = 0;
}

} // namespace edgefall
