// Layout rectangles and the canvas matrices they place by.
#include "engine/UIRect.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

#include <algorithm>
#include <cmath>

namespace edgefall {

// Fails, leaving out untouched, when the determinant is almost zero, as with a zero scale on one
// axis. out must not be this same matrix, because its fields are written while a to d are still
// being read.
bool Affine2::Invert(Affine2& out) const {
    const float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) return false;
    const float inv = 1.f / det;
    out.a = d * inv;
    out.b = -b * inv;
    out.c = -c * inv;
    out.d = a * inv;
    out.tx = -(out.a * tx + out.c * ty);
    out.ty = -(out.b * tx + out.d * ty);
    return true;
}

// Scales first, then rotates, then translates. At 90 degrees with scale (2, 1) the local x axis
// becomes (0, 2).
Affine2 LocalMatrixOf(const Transform& t) {
    const Vec3 p = t.localPosition() + t.anchorOffset();
    const float r = t.localRotationZ() * Mathf::DEG2RAD;
    const float cs = std::cos(r), sn = std::sin(r);
    const Vec3 s = t.localScale();
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, p.x, p.y};
}

Affine2 CanvasMatrixOf(const Transform& t) {
    const Affine2 local = LocalMatrixOf(t);
    // The parent stands on the left so that the local map applies first; the recursion ends at the
    // root.
    return t.parent() ? CanvasMatrixOf(*t.parent()) * local : local;
}

void UIRect::Stretch() {
    SetAnchors({0.f, 0.f}, {1.f, 1.f});
    sizeDelta = {0.f, 0.f};
    transform().SetLocalPosition({0.f, 0.f, transform().localPosition().z});
}

Vec2 UIRect::size() const {
    // With a parent 200 wide, anchors 0.25 to 0.75 and sizeDelta 10, the width is 200 * 0.5 + 10 =
    // 110. A parent without a UIRect counts as zero, which leaves sizeDelta.
    if (!anchored) return sizeDelta;
    const Transform* parent = transform().parent();
    const UIRect* pr = parent ? parent->uiRect() : nullptr;
    const Vec2 ps = pr ? pr->size() : Vec2{};
    return {ps.x * (anchorMax.x - anchorMin.x) + sizeDelta.x,
            ps.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

RectF UIRect::localRect() const {
    const Vec2 s = size();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

Affine2 UIRect::canvasMatrix() const {
    return CanvasMatrixOf(transform());
}

RectF UIRect::canvasBounds() const {
    const Affine2 m = canvasMatrix();
    const RectF r = localRect();
    // Rotation can make any corner the extreme one, so all four are mapped.
    const Vec2 corners[4] = {m.Apply({r.x, r.y}), m.Apply({r.right(), r.y}), m.Apply({r.x, r.bottom()}),
                             m.Apply({r.right(), r.bottom()})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vec2& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool UIRect::ContainsCanvasPoint(Vec2 p) const {
    Affine2 inv;
    // Testing in object space keeps the hit exact for rotated rectangles, where canvasBounds would
    // be too large. A collapsed rectangle contains nothing.
    if (!canvasMatrix().Invert(inv)) return false;
    const Vec2 l = inv.Apply(p);
    const RectF r = localRect();
    return l.x >= r.x && l.x <= r.right() && l.y >= r.y && l.y <= r.bottom();
}

void UIRect::Awake() {}

void UIRect::OnDestroy() {
    // Clears the link only if it still points here, so another rect registered on the transform
    // keeps its own.
    if (transform().m_Rect == this) transform().m_Rect = nullptr;
}

} // namespace edgefall
