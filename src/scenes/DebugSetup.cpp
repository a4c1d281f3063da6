// The developer's panel and log console of "1.Main".
#include "scenes/MainSceneRefs.h"

namespace edgefall::scenes {

void BuildDebugPanel(MainSceneRefs&) {}

} // namespace edgefall::scenes
