// The settings screen of "1.Main".
#include "scenes/ScreenSetup.h"

namespace edgefall::scenes {

void BuildSettingsScreen(const ScreensSetup&, ScreensRefs&) {}

} // namespace edgefall::scenes
