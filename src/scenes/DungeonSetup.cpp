// The dungeon tab of "1.Main" and the max-damage dungeon's views.
#include "scenes/ScreenSetup.h"

namespace edgefall::scenes {

void BuildDungeonScreen(const ScreensSetup&, ScreensRefs&) {}

} // namespace edgefall::scenes
