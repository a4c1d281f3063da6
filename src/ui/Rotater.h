#pragma once
// A decoration that turns slowly and endlessly.
#include "engine/Component.h"

namespace edgefall {

class Rotater final : public Component {
  public:
    static constexpr float TURN_ANGLE = -180.f;
    static constexpr float TURN_TIME = 5.f;

    void Start() override;
};

} // namespace edgefall
