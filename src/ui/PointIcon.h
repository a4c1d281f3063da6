#pragma once
// One flying reward icon: vanishes as it reaches its counter.
#include "engine/Component.h"
#include "engine/Math.h"

namespace edgefall {

class CanvasGroup;

class PointIcon final : public Component {
  public:
    static constexpr float ARRIVAL_SQR_DISTANCE = 10.f;
    static constexpr float VANISH_DURATION = 0.1f;

    CanvasGroup* m_CanvasGroup = nullptr; // set by the template; defaults to the one on this object
    Vec3 m_Destination;
    bool m_IsPlayed = false;

    void Awake() override;    // creation: finds the group
    void OnEnable() override; // taken into use again: not yet played
    void Update() override;   // every frame: fade out on arrival
};

} // namespace edgefall
