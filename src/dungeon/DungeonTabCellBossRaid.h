#pragma once
// The boss-raid entry: keeps its authored texts when the scene starts; only its description
// hook writes the description from its key.
#include "dungeon/DungeonTabCell.h"

namespace edgefall {

class DungeonTabCellBossRaid final : public DungeonTabCell {
  public:
    void Start() override {}
    void UpdateDescription() override;
};

} // namespace edgefall
