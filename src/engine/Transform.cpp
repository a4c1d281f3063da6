/*
 * Places objects in a tree by composing local position, z rotation and scale up the parent chain.
 * No world value is cached, so world queries walk to the root each time, and world setters convert
 * through the parent and store only local values. A parentless transform is listed in its scene's
 * roots, a parented one among its parent's children; sibling order is the order in that list.
 */
#include "engine/Transform.h"

#include "engine/GameObject.h"
#include "engine/Lifecycle.h"
#include "engine/Log.h"
#include "engine/UIRect.h"

#include <algorithm>
#include <cmath>

namespace edgefall {
namespace {

Vec3 Rotate(Vec3 v, float degrees) {
    if (degrees == 0.f) return v;
    const float r = degrees * Mathf::DEG2RAD;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

// A zero scale axis has no inverse; yielding 0 avoids an infinity or NaN from the division.
float SafeDiv(float a, float b) {
    return b == 0.f ? 0.f : a / b;
}

} // namespace

Transform* Transform::root() {
    Transform* t = this;
    while (t->m_Parent)
        t = t->m_Parent;
    return t;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_Parent) return;
    // IsChildOf also accepts the transform itself, so this refuses self-parenting too; a cycle
    // would make the parent walks endless.
    if (parent && parent->IsChildOf(*this)) {
        Log::Error("Transform::SetParent: \"" + name() + "\" cannot go under itself or its own child");
        return;
    }
    GameObject& go = gameObject();
    if (parent && &parent->gameObject().scene() != &go.scene()) {
        Log::Error("Transform::SetParent: \"" + name() + "\" and its new parent are in different scenes");
        return;
    }
    // Read before the links change, as all of these depend on the old parent.
    const Vec3 worldPos = position();
    const Vec3 worldEuler = eulerAngles();
    const Vec3 worldScale = lossyScale();
    const bool wasActive = go.activeInHierarchy();

    auto& roots = go.scene().m_Roots;
    if (!m_Parent) roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
    detail::Lifecycle::SetParentRaw(*this, parent);
    if (!parent) roots.push_back(this);

    if (worldPositionStays) {
        // World scale 2 under a parent scaled 4 becomes local 0.5.
        const Vec3 ps = parent ? parent->lossyScale() : Vec3::One();
        m_LocalScale = {SafeDiv(worldScale.x, ps.x), SafeDiv(worldScale.y, ps.y),
                        SafeDiv(worldScale.z, ps.z)};
        SetEulerAngles(worldEuler);
        SetPosition(worldPos);
    }
    const bool nowActive = go.activeInHierarchy();
    // Reported last, so whatever reacts finds the new parent and placement in effect.
    if (wasActive != nowActive && !go.isDestroying()) detail::Lifecycle::ActivationChanged(go, nowActive);
}

int Transform::GetSiblingIndex() const {
    const auto& list = m_Parent ? m_Parent->m_Children : gameObject().scene().rootObjects();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : int(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& list = m_Parent ? m_Parent->m_Children : gameObject().scene().m_Roots;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    // Clamped after the erase, so size() is the last slot: in a list of 4, index 9 becomes 3.
    index = std::clamp(index, 0, int(list.size()));
    list.insert(list.begin() + index, this);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->m_Parent)
        if (t == &ancestor) return true;
    return false;
}

// Takes the first child with a matching name at each level and never backtracks to a later
// namesake; an empty path gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty() && t) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->m_Children)
            if (c->name() == part) {
                next = c;
                break;
            }
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return t == this ? nullptr : const_cast<Transform*>(t);
}

Vec3 Transform::anchorOffset() const {
    if (!m_Rect || !m_Rect->anchored || !m_Parent || !m_Parent->m_Rect) return {};
    const RectF pr = m_Parent->m_Rect->localRect();
    // The pivot picks the point between the anchors: min 0, max 1 and pivot 0.5 give 0.5, which is
    // 100 in a 200-wide parent with pr.x 0.
    const Vec2 a{Mathf::Lerp(m_Rect->anchorMin.x, m_Rect->anchorMax.x, m_Rect->pivot.x),
                 Mathf::Lerp(m_Rect->anchorMin.y, m_Rect->anchorMax.y, m_Rect->pivot.y)};
    return {pr.x + a.x * pr.w, pr.y + a.y * pr.h, 0.f};
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    // Scale comes first, then rotation, then the offset; the parent then applies its own in the
    // same way.
    const Vec3 own =
        m_LocalPosition + anchorOffset() + Rotate(Vec3::Scale(m_LocalScale, local), m_LocalEuler.z);
    return m_Parent ? m_Parent->TransformPoint(own) : own;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    const Vec3 inParent = m_Parent ? m_Parent->InverseTransformPoint(world) : world;
    // Undoes TransformPoint's steps in reverse order, starting from the root.
    const Vec3 v = Rotate(inParent - m_LocalPosition - anchorOffset(), -m_LocalEuler.z);
    return {SafeDiv(v.x, m_LocalScale.x), SafeDiv(v.y, m_LocalScale.y), SafeDiv(v.z, m_LocalScale.z)};
}

Vec3 Transform::position() const {
    // Own rotation and scale cannot move the transform's origin, so they are left out.
    const Vec3 own = m_LocalPosition + anchorOffset();
    return m_Parent ? m_Parent->TransformPoint(own) : own;
}

void Transform::SetPosition(Vec3 p) {
    const Vec3 inParent = m_Parent ? m_Parent->InverseTransformPoint(p) : p;
    // position() adds the anchor offset, so it is taken out here.
    m_LocalPosition = inParent - anchorOffset();
}

Vec3 Transform::eulerAngles() const {
    Vec3 e = m_LocalEuler;
    // Angles simply add because only z turns anything; the sum is not wrapped, so 270 under 180
    // reads 450.
    for (const Transform* t = m_Parent; t; t = t->m_Parent)
        e += t->m_LocalEuler;
    return e;
}

void Transform::SetEulerAngles(Vec3 e) {
    m_LocalEuler = m_Parent ? e - m_Parent->eulerAngles() : e;
}

void Transform::SetRotationZ(float degrees) {
    m_LocalEuler.z = m_Parent ? degrees - m_Parent->eulerAngles().z : degrees;
}

Vec3 Transform::lossyScale() const {
    Vec3 s = m_LocalScale;
    // Multiplies axis by axis and ignores rotation between levels, so it is only approximate for a
    // turned child of an unevenly scaled parent.
    for (const Transform* t = m_Parent; t; t = t->m_Parent)
        s = Vec3::Scale(s, t->m_LocalScale);
    return s;
}

} // namespace edgefall
