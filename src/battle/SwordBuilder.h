#pragma once
// Fills a list of swords with stats: all of them from one sword definition (the spawned axes), or
// sword i from armory slot i (the main swords; a locked slot's sword is put away).
#include "engine/Component.h"

#include <vector>

namespace edgefall {

class ArmoryData;
class Sword;

class SwordBuilder final : public Component {
  public:
    // Gives every sword of the list the stats of the definition at idx. dualSwordMode changes
    // nothing.
    void Build(const std::vector<Sword*>& swords, int idx, bool dualSwordMode);
    // Sword i belongs to slot i, in slot order.
    void Build(const std::vector<Sword*>& swords, const std::vector<ArmoryData>& armoryDataList);
};

} // namespace edgefall
