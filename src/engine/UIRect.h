#pragma once
// Size and pivot of a UI object, with optional anchoring to the parent's rectangle. Without
// anchors the local position is the pivot's offset from the parent's pivot. With anchors
// (fractions of the parent's rectangle, y down) the local position is the offset from the
// anchor reference point, and when anchorMin != anchorMax the size stretches with the parent:
// size = parent size * (anchorMax - anchorMin) + sizeDelta.
#include "engine/Component.h"
#include "engine/Math.h"

namespace edgefall {

// A 2D affine map (canvas pixels): p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Affine2 {
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f, tx = 0.f, ty = 0.f;
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    bool Invert(Affine2& out) const;
};

class UIRect final : public Component {
  public:
    Vec2 sizeDelta{100.f, 100.f}; // the size when not stretched
    Vec2 pivot{0.5f, 0.5f};       // 0..1, (0,0) top-left
    bool anchored = false;
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};

    void SetSize(Vec2 s) { sizeDelta = s; }
    void SetAnchors(Vec2 min, Vec2 max) {
        anchored = true;
        anchorMin = min;
        anchorMax = max;
    }
    // Fills the parent (anchors 0..1, no size delta), at the parent's rectangle.
    void Stretch();

    // The size as laid out now.
    Vec2 size() const;
    // Rectangle in the object's own space (origin at the pivot).
    RectF localRect() const;
    // Object space to canvas pixels, through every parent up to the canvas.
    Affine2 canvasMatrix() const;
    // The axis-aligned bounds of the rectangle on the canvas.
    RectF canvasBounds() const;
    bool ContainsCanvasPoint(Vec2 p) const;

    void Awake() override;
    void OnDestroy() override;
};

// The object's map into its parent's space.
Affine2 LocalMatrixOf(const Transform& t);
// The object's local-to-canvas map (objects without a UIRect count as a zero-size rect).
Affine2 CanvasMatrixOf(const Transform& t);

} // namespace edgefall
