#pragma once
// Feeds the run counters from the battle's events: one hit per "ADD_DAMAGE", one touch action
// per "FEEL_FEVER_GAUGE". Kills, stages, bosses and fevers are counted by the stage flow.
#include "engine/Component.h"

namespace edgefall {

class RunStatsCounter final : public Component {
  public:
    void Awake() override;     // creation: listens
    void OnDestroy() override; // unlistens
};

} // namespace edgefall
