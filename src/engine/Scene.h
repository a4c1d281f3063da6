#pragma once
// A loaded scene: owns its objects. Built by the function registered with SceneManager; the
// active scene is the one the frame updates and draws.
#include "engine/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace edgefall {

class Component;
class GameObject;
class Transform;
namespace detail {
struct Lifecycle;
// The components of one frame hook and, beside each, whether the hook runs on it (kept in step
// with its flags), so a frame's pass reads no idle component (a pooled object put away).
struct HookList {
    enum State : std::uint8_t { IDLE, RUNS, FREED };
    std::vector<Component*> items;
    std::vector<std::uint8_t> states;
};
} // namespace detail

class Scene final {
  public:
    explicit Scene(std::string name);
    ~Scene(); // frees every object left (OnDestroy runs)
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return m_Name; }
    // Root objects in creation order (the hierarchy order of drawing).
    const std::vector<Transform*>& rootObjects() const { return m_Roots; }
    size_t objectCount() const { return m_Objects.size(); }

    // The scene the frame runs on (null before the first load).
    static Scene* active();

    // Creates an object in this scene (under parent, which must be of this scene).
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);

    // First component of kind T in creation order of the objects.
    template <class T> T* FindObjectOfType(bool includeInactive = false) const;
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    GameObject* FindWithTag(std::string_view tag) const;
    GameObject* Find(std::string_view name) const; // active objects only, first by creation

  private:
    friend class GameObject;
    friend class Transform;
    friend class SceneManager;
    friend struct detail::Lifecycle;

    std::string m_Name;
    std::vector<std::unique_ptr<GameObject>> m_Objects; // creation order; null slots until compaction
    std::vector<Transform*> m_Roots;
    // Components that override Update / LateUpdate, in the order they were attached.
    detail::HookList m_Updaters;
    detail::HookList m_LateUpdaters;
    std::vector<ObjectId> m_PendingStart;
    bool m_Freed = false;
};

} // namespace edgefall

#include "engine/GameObject.h"

namespace edgefall {

template <class T> T* Scene::FindObjectOfType(bool includeInactive) const {
    for (const auto& o : m_Objects) {
        if (!o || o->isDestroying()) continue;
        if (!includeInactive && !o->activeInHierarchy()) continue;
        if (T* t = o->template GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T> std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (const auto& o : m_Objects) {
        if (!o || o->isDestroying()) continue;
        if (!includeInactive && !o->activeInHierarchy()) continue;
        for (const auto& c : o->components())
            if (!c->isDestroying())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

} // namespace edgefall
