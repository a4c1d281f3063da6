/*
 * Keeps a list of enabled colliders and finds the one on top at a point. OnEnable and OnDisable
 * maintain the list, and Raycast converts a canvas point to world space before handing it to
 * OverlapPoint.
 */
#include "engine/Physics.h"

#include "engine/Camera.h"
#include "engine/Collider2D.h"
#include "engine/GameObject.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace edgefall {
namespace {

std::vector<Collider2D*>& colliders() {
    static std::vector<Collider2D*> v; // enabled ones, in order of enabling
    return v;
}

} // namespace

bool Collider2D::OverlapPoint(Vec2 worldPoint) const {
    // Testing in local space lets the shape stay unrotated and unscaled. The point borrows the
    // collider's own z, since the query has none.
    const Vec3 local =
        transform().InverseTransformPoint({worldPoint.x, worldPoint.y, transform().position().z});
    const float dx = local.x - offset.x, dy = local.y - offset.y;
    if (shape == Shape::Circle) return dx * dx + dy * dy <= radius * radius;
    // The size is the full extent, hence the halves; a point exactly on the edge counts as inside.
    return std::fabs(dx) <= size.x * 0.5f && std::fabs(dy) <= size.y * 0.5f;
}

void Collider2D::OnEnable() {
    colliders().push_back(this);
}

void Collider2D::OnDisable() {
    auto& v = colliders();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

Collider2D* Physics::OverlapPoint(Vec2 worldPoint) {
    Collider2D* best = nullptr;
    for (Collider2D* c : colliders()) {
        if (c->isDestroying() || !c->OverlapPoint(worldPoint)) continue;
        if (!best || c->order >= best->order) best = c; // later wins ties: drawn on top
    }
    return best;
}

Collider2D* Physics::Raycast(Vec2 canvasPoint) {
    Camera* cam = Camera::main();
    if (!cam) return nullptr;
    const Vec3 w = cam->CanvasToWorld(canvasPoint);
    return OverlapPoint({w.x, w.y});
}

} // namespace edgefall
