#pragma once
// A circle or box in world units around its object's position (its scale applies; the box turns
// with the object's z rotation). Physics::Raycast finds it.
#include "engine/Component.h"
#include "engine/Math.h"

namespace edgefall {

class Collider2D final : public Component {
  public:
    enum class Shape { Circle, Box };

    Shape shape = Shape::Box;
    float radius = 0.5f; // circle
    Vec2 size{1.f, 1.f}; // box
    Vec2 offset;         // from the object's position, in its local units
    // Higher is nearer the viewer; ties go to the later created collider.
    int order = 0;

    void SetCircle(float r) {
        shape = Shape::Circle;
        radius = r;
    }
    void SetBox(Vec2 s) {
        shape = Shape::Box;
        size = s;
    }
    bool OverlapPoint(Vec2 worldPoint) const;

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace edgefall
