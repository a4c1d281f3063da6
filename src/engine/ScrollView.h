#pragma once
// A vertical scroll view, on the viewport object (with a UIRect, a RectMask that clips the rows,
// and a raycast-target Image so empty space takes drags too). `content` is moved up and down by
// the scroll: at offset 0 it sits at its place from the first frame (its top at the viewport's
// top), at offset s it is s pixels higher.
//
// Dragging follows the pointer, rubber-banded past the ends; a release flings on with the
// pointer's speed, losing speed at decelerationRate per second; past an end it springs back in
// about `elasticity` seconds. A down stops a fling; the wheel steps by wheelStep pixels a line.
// Disabled, it neither drags nor takes presses over (a held button freezes its list this way).
#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/Math.h"

namespace edgefall {

class Transform;

class ScrollView final : public Component,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler,
                         public IScrollHandler,
                         public IPointerDownHandler {
  public:
    Transform* content = nullptr; // moved by the scroll; its rest position is taken at Awake
    float contentHeight = 0.f;
    float decelerationRate = 0.135f; // share of the fling's speed kept after one second
    float elasticity = 0.1f;         // seconds the bounce back from past an end takes, about
    float wheelStep = 60.f;          // pixels per wheel line

    float scrollOffset() const { return m_Offset; } // pixels from the top, 0 = top
    void SetScrollOffset(float offset);             // clamped to the ends; stops any motion
    float maxScrollOffset() const;
    float viewportHeight() const;
    float velocity() const { return m_Velocity; } // px/s, + = toward the end of the content
    void StopMovement();
    bool isDragging() const { return m_Dragging; }

    void Awake() override;
    void OnDisable() override;
    void Update() override; // fling and bounce, before the list lays out its rows in LateUpdate
    void OnPointerDown(const PointerEvent& e) override;
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;
    void OnScroll(const PointerEvent& e) override;

  private:
    float RubberBand(float raw) const; // the shown offset of a raw drag offset past the ends
    float Unband(float shown) const;   // its inverse: a drag taking over a bounce starts there
    void Apply();

    Vec3 m_ContentRest;
    bool m_HaveRest = false;
    float m_Offset = 0.f;   // shown offset; past the ends while rubber-banded or bouncing
    float m_Velocity = 0.f; // px/s; past an end it is the spring's speed
    bool m_Dragging = false;
    float m_DragStartOffset = 0.f;  // raw (unbanded) offset when the drag began
    float m_DragStartPointer = 0.f; // pointer y then
    float m_LastPointer = 0.f;
    float m_PrevOffset = 0.f; // last frame's, for the drag's speed
};

} // namespace edgefall
