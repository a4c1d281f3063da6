#pragma once
// A spinner that turns its picture by a fixed angle in jumps, every timeStep seconds.
#include "engine/Component.h"

namespace edgefall {

class Transform;

class LoadingScript final : public Component {
  public:
    Transform* image = nullptr; // the picture that turns; set in the scene
    float timeStep = 0.1f;
    float oneStepAngle = -30.f; // degrees
    double startTime = 0.0; // game time of the last turn (double: a float stops counting tenths after days)

    void Start() override;  // before its first frame: notes the time
    void Update() override; // every frame: turns once a step is due
};

} // namespace edgefall
