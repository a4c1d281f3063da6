#pragma once
// Position, rotation and scale, relative to a parent. Every GameObject has exactly one, and it is
// the object's first component. World maths is 2D with depth: rotation about z turns x/y, x and y
// euler angles are carried along but do not turn anything. In the world positive z rotation is
// counter-clockwise (y up); under a Canvas positions are canvas pixels (y down), so the same
// rotation shows clockwise on screen.
#include "engine/Component.h"
#include "engine/Math.h"

#include <string_view>
#include <vector>

namespace edgefall {

class UIRect;

class Transform final : public Component {
  public:
    Transform* parent() const { return m_Parent; }
    // worldPositionStays keeps the world placement (position, rotation, scale) across the move.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root();

    size_t childCount() const { return m_Children.size(); }
    Transform* GetChild(size_t index) const {
        return index < m_Children.size() ? m_Children[index] : nullptr;
    }
    const std::vector<Transform*>& children() const { return m_Children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(int(1u << 30)); }
    bool IsChildOf(const Transform& ancestor) const; // true for itself too
    // A descendant by name path ("Panel/Title"); null when none.
    Transform* Find(std::string_view path) const;

    Vec3 localPosition() const { return m_LocalPosition; }
    void SetLocalPosition(Vec3 p) { m_LocalPosition = p; }
    Vec3 position() const;
    void SetPosition(Vec3 p);

    Vec3 localEulerAngles() const { return m_LocalEuler; }
    void SetLocalEulerAngles(Vec3 e) { m_LocalEuler = e; }
    float localRotationZ() const { return m_LocalEuler.z; }
    void SetLocalRotationZ(float degrees) { m_LocalEuler.z = degrees; }
    Vec3 eulerAngles() const;
    void SetEulerAngles(Vec3 e);
    float rotationZ() const { return eulerAngles().z; }
    void SetRotationZ(float degrees);

    Vec3 localScale() const { return m_LocalScale; }
    void SetLocalScale(Vec3 s) { m_LocalScale = s; }
    void SetLocalScale(float s) { m_LocalScale = {s, s, s}; }
    // Product of the scales up the tree.
    Vec3 lossyScale() const;

    // Local point of this transform to world (or canvas) space, and back.
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    // The offset an anchored UI rect adds to the local position (zero otherwise).
    Vec3 anchorOffset() const;

    // The UI rect on this object, if any (kept by UIRect).
    UIRect* uiRect() const { return m_Rect; }

  private:
    friend class GameObject;
    friend class UIRect;
    friend struct detail::Lifecycle;

    Transform* m_Parent = nullptr;
    std::vector<Transform*> m_Children;
    Vec3 m_LocalPosition;
    Vec3 m_LocalEuler;
    Vec3 m_LocalScale{1.f, 1.f, 1.f};
    UIRect* m_Rect = nullptr;
};

} // namespace edgefall
