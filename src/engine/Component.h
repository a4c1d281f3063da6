#pragma once
// A behaviour attached to a GameObject. The engine calls the hooks below at defined points of
// the frame (see Engine.h for the order). Components are created with GameObject::AddComponent
// and freed with their object or by Destroy(component).
#include "engine/Object.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace edgefall {

class GameObject;
class Transform;
class Routine;

// Names a running routine for StopCoroutine. Zero is "none".
struct Coroutine {
    std::uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const Coroutine&) const = default;
};

class Graphic;
class Image;
class Text;
class CanvasGroup;
class Canvas;
class RectMask;
class Button;
class Camera;
class IPointerDownHandler;
class IPointerUpHandler;
class IPointerClickHandler;
class IDragHandler;

namespace detail {
struct Lifecycle;

// Kinds the engine asks for on every frame (the interface raycast, tints, opacity, the main
// camera). Known from the class when a component is added, so those look-ups need no dynamic_cast.
enum Trait : std::uint16_t {
    TRAIT_GRAPHIC = 1 << 0,
    TRAIT_IMAGE = 1 << 1,
    TRAIT_TEXT = 1 << 2,
    TRAIT_CANVAS_GROUP = 1 << 3,
    TRAIT_CANVAS = 1 << 4,
    TRAIT_RECT_MASK = 1 << 5,
    TRAIT_BUTTON = 1 << 6,
    TRAIT_POINTER_DOWN = 1 << 7,
    TRAIT_POINTER_UP = 1 << 8,
    TRAIT_POINTER_CLICK = 1 << 9,
    TRAIT_DRAG = 1 << 10,
    TRAIT_CAMERA = 1 << 11,
};
template <class T> inline constexpr std::uint16_t TRAIT_OF = 0;
template <> inline constexpr std::uint16_t TRAIT_OF<Graphic> = TRAIT_GRAPHIC;
template <> inline constexpr std::uint16_t TRAIT_OF<Image> = TRAIT_IMAGE;
template <> inline constexpr std::uint16_t TRAIT_OF<Text> = TRAIT_TEXT;
template <> inline constexpr std::uint16_t TRAIT_OF<CanvasGroup> = TRAIT_CANVAS_GROUP;
template <> inline constexpr std::uint16_t TRAIT_OF<Canvas> = TRAIT_CANVAS;
template <> inline constexpr std::uint16_t TRAIT_OF<RectMask> = TRAIT_RECT_MASK;
template <> inline constexpr std::uint16_t TRAIT_OF<Button> = TRAIT_BUTTON;
template <> inline constexpr std::uint16_t TRAIT_OF<IPointerDownHandler> = TRAIT_POINTER_DOWN;
template <> inline constexpr std::uint16_t TRAIT_OF<IPointerUpHandler> = TRAIT_POINTER_UP;
template <> inline constexpr std::uint16_t TRAIT_OF<IPointerClickHandler> = TRAIT_POINTER_CLICK;
template <> inline constexpr std::uint16_t TRAIT_OF<IDragHandler> = TRAIT_DRAG;
template <> inline constexpr std::uint16_t TRAIT_OF<Camera> = TRAIT_CAMERA;

// The bits of a component class, known where it is added (an incomplete kind is no base of it).
template <class K, class T>
inline constexpr std::uint16_t TRAIT_IF = std::is_convertible_v<T*, K*> ? TRAIT_OF<K> : 0;
template <class T>
inline constexpr std::uint16_t TRAITS_FOR =
    TRAIT_IF<Graphic, T> | TRAIT_IF<Image, T> | TRAIT_IF<Text, T> | TRAIT_IF<CanvasGroup, T> |
    TRAIT_IF<Canvas, T> | TRAIT_IF<RectMask, T> | TRAIT_IF<Button, T> | TRAIT_IF<IPointerDownHandler, T> |
    TRAIT_IF<IPointerUpHandler, T> | TRAIT_IF<IPointerClickHandler, T> | TRAIT_IF<IDragHandler, T> |
    TRAIT_IF<Camera, T>;
} // namespace detail

class Component : public Object {
  public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *m_GameObject; }
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return m_Enabled; }
    // Disabling calls OnDisable and stops this component's invokes and routines.
    void SetEnabled(bool enabled);
    // Enabled, awake and its object active in the hierarchy: the hooks run.
    bool isActiveAndEnabled() const;
    // The same for a component whose object is known to be active in the hierarchy (a walk
    // down from an active root), without walking up again.
    bool isEnabledAndAwake() const { return m_Enabled && m_Awoken && !m_Freed && !isDestroying(); }

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // The detail::Trait bits of this component (engine use).
    std::uint16_t traits() const { return m_Traits; }

    // ---- Hooks: each runs on the main thread at the point named. ----
    // Once, when the component is created (a scene or template build runs it after the whole
    // build, so references set by the builder are in place); deferred while its object is inactive.
    virtual void Awake() {}
    // Each time it becomes active and enabled (right after Awake the first time).
    virtual void OnEnable() {}
    // Each time it stops being active and enabled, and before OnDestroy.
    virtual void OnDisable() {}
    // Once, in the frame's start phase before its first Update (after every Awake of its scene).
    virtual void Start() {}
    // Every frame while active and enabled, after input dispatch.
    virtual void Update() {}
    // Every frame while active and enabled, after tweens.
    virtual void LateUpdate() {}
    // Once, when it is freed at the end of the frame (Destroy, its object's or its scene's end).
    virtual void OnDestroy() {}
    // When the application is paused (true) or resumed (false), on active components only.
    virtual void OnApplicationPause(bool paused) {}

    // ---- Scheduling on game time; all of it stops when the component is disabled or destroyed. ----
    // Calls fn once after delay seconds.
    void Invoke(std::string_view name, std::function<void()> fn, float delay);
    // Calls fn after delay, then every interval; a long frame fires it as many times as were due.
    void InvokeRepeating(std::string_view name, std::function<void()> fn, float delay, float interval);
    bool IsInvoking(std::string_view name) const;
    bool IsInvoking() const;
    void CancelInvoke(std::string_view name);
    void CancelInvoke();

    // Runs the routine at once up to its first wait. Returns {} (and logs) on an inactive component.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(Coroutine routine);
    void StopAllCoroutines();

  private:
    friend class GameObject;
    friend struct detail::Lifecycle;

    GameObject* m_GameObject = nullptr;
    bool m_Enabled = true;
    bool m_Awoken = false;
    bool m_Started = false;
    bool m_EnableCalled = false; // OnEnable ran without a matching OnDisable
    bool m_Freed = false;        // OnDestroy ran; no hook runs again
    bool m_Updatable = true;     // takes the frame hooks (Transform does not)
    std::uint16_t m_Traits = 0;
    // Its places in the scene's Update and LateUpdate lists (NO_HOOK_SLOT when not in one).
    static constexpr std::uint32_t NO_HOOK_SLOT = ~std::uint32_t(0);
    std::uint32_t m_HookSlots[2] = {NO_HOOK_SLOT, NO_HOOK_SLOT};
};

} // namespace edgefall

#include "engine/GameObject.h" // the templates above need the complete GameObject
