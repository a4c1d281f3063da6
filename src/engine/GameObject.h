#pragma once
// An object of a scene: name, tag, active flag, a Transform and a list of components. Created in
// the active scene (or the scene being built) with GameObject::Create or Instantiate; freed by
// Destroy at the end of the frame, together with its children.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Prefab.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace edgefall {

class Scene;
class Transform;
class UIRect;

class GameObject final : public Object {
    struct Key {};

  public:
    // In the scene being built, else the active scene; null (and an error line) when neither exists.
    static GameObject* Create(std::string name, Transform* parent = nullptr);

    GameObject(Key, Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }
    const std::string& tag() const { return m_Tag; }
    void SetTag(std::string tag) { m_Tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_Tag == tag; }

    bool activeSelf() const { return m_ActiveSelf; }
    bool activeInHierarchy() const;
    // Deactivating runs OnDisable on every enabled component below and stops their invokes and
    // routines; activating runs deferred Awake, then OnEnable.
    void SetActive(bool active);

    Transform& transform() const { return *m_Transform; }
    Scene& scene() const { return *m_Scene; }
    // The template this object was built from (null for plain objects).
    const Prefab* prefab() const { return m_Prefab; }

    // Constructs T, attaches it and (outside a build) runs Awake and OnEnable at once.
    template <class T, class... Args> T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component");
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        // Only components that override a frame hook join that hook's list, so a frame does not
        // call the empty ones (most components have no Update at all).
        UIRect* rect = nullptr;
        if constexpr (std::is_convertible_v<T*, UIRect*>) rect = raw;
        Attach(std::move(owned), OverridesUpdate<T>(), OverridesLateUpdate<T>(), detail::TRAITS_FOR<T>, rect);
        return raw;
    }

    // First component of kind T (a live one: a component asked to be destroyed is skipped).
    template <class T> T* GetComponent() const {
        constexpr std::uint16_t trait = detail::TRAIT_OF<T>;
        if constexpr (trait != 0) {
            if (!(m_Traits & trait)) return nullptr;
            for (const auto& c : m_Components)
                if (!c->isDestroying() && (c->m_Traits & trait)) return Cast<T>(c.get());
        } else {
            for (const auto& c : m_Components)
                if (!c->isDestroying())
                    if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    // The union of its components' detail::Trait bits (engine use; may keep the bit of a
    // component being destroyed until the end of the frame).
    std::uint16_t traits() const { return m_Traits; }
    // Depth first, this object included; inactive objects are skipped unless includeInactive.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }
    // Appends to out (clears it first), for callers that reuse a buffer.
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return m_Components; }

  private:
    friend class Scene;
    friend struct detail::Lifecycle;
    friend GameObject* Instantiate(const Prefab&, Transform*, Vec3, float);
    friend GameObject* Instantiate(const Prefab&, Transform*);

    void Attach(std::unique_ptr<Component> component, bool updates, bool lateUpdates, std::uint16_t traits,
                UIRect* rect);
    // Out of line so these templates need no complete Transform.
    const std::vector<Transform*>& childTransforms() const;
    static GameObject& ObjectOf(const Transform* t);
    static const Transform* ParentOf(const Transform* t);
    template <class T, class F> void Walk(bool includeInactive, F&& f) const;
    // A hook named from outside that is still Component's own is not overridden; a hook kept
    // private counts as overridden.
    template <class T> static constexpr bool OverridesUpdate() {
        if constexpr (requires { &T::Update; })
            return !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        else
            return true;
    }
    template <class T> static constexpr bool OverridesLateUpdate() {
        if constexpr (requires { &T::LateUpdate; })
            return !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
        else
            return true;
    }
    // A component known (by its trait) to be a T.
    template <class T> static T* Cast(Component* c) {
        if constexpr (std::is_base_of_v<Component, T>)
            return static_cast<T*>(c);
        else
            return dynamic_cast<T*>(c);
    }

    Scene* m_Scene;
    std::string m_Name;
    std::string m_Tag = "Untagged";
    bool m_ActiveSelf = true;
    Transform* m_Transform = nullptr;
    const Prefab* m_Prefab = nullptr;
    bool m_Freed = false; // hooks done, memory goes at the end of the flush
    std::uint16_t m_Traits = 0;
    std::vector<std::unique_ptr<Component>> m_Components;
};

// Frees a GameObject (with its children) or a Component at the end of this frame, or after
// delay seconds of game time. Safe to call twice and on null.
void Destroy(Object* object, float delay = 0.f);
inline void Destroy(Object& object, float delay = 0.f) {
    Destroy(&object, delay);
}

// Builds a copy of the template under parent at a world position and z rotation. The whole tree
// is built before any of its Awake runs.
GameObject* Instantiate(const Prefab& prefab, Transform* parent, Vec3 position, float rotationZ = 0.f);
// Same, keeping the placement the template gives itself (relative to parent).
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);

// Search of the loaded (active) scene; inactive objects are skipped unless includeInactive.
template <class T> T* FindObjectOfType(bool includeInactive = false);
GameObject* FindWithTag(std::string_view tag);

} // namespace edgefall

#include "engine/Scene.h"
#include "engine/Transform.h"

namespace edgefall {

template <class T, class F> void GameObject::Walk(bool includeInactive, F&& f) const {
    if (!includeInactive && !activeInHierarchy()) return;
    constexpr std::uint16_t trait = detail::TRAIT_OF<T>;
    if (trait == 0 || (m_Traits & trait))
        for (const auto& c : m_Components) {
            if (c->isDestroying()) continue;
            T* t = nullptr;
            if constexpr (trait != 0)
                t = (c->m_Traits & trait) ? Cast<T>(c.get()) : nullptr;
            else
                t = dynamic_cast<T*>(c.get());
            if (t && !f(t)) return;
        }
    for (Transform* child : childTransforms())
        ObjectOf(child).Walk<T>(includeInactive, f);
}

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : childTransforms())
        if (T* t = ObjectOf(child).template GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    out.clear();
    Walk<T>(includeInactive, [&out](T* t) {
        out.push_back(t);
        return true;
    });
}

template <class T> T* GameObject::GetComponentInParent() const {
    for (const Transform* t = m_Transform; t; t = ParentOf(t))
        if (T* c = ObjectOf(t).template GetComponent<T>()) return c;
    return nullptr;
}

inline bool Component::isActiveAndEnabled() const {
    return isEnabledAndAwake() && m_GameObject->activeInHierarchy();
}

template <class T> T* Component::GetComponent() const {
    return m_GameObject->GetComponent<T>();
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return m_GameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const {
    return m_GameObject->GetComponentInParent<T>();
}

template <class T> T* FindObjectOfType(bool includeInactive) {
    Scene* scene = Scene::active();
    return scene ? scene->FindObjectOfType<T>(includeInactive) : nullptr;
}

} // namespace edgefall
