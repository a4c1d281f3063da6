#pragma once
// Pointer input. The platform (or an autoplayer, through the same queue) queues events; the
// engine dispatches them before the frame's Update: to the UI first (the topmost element under
// the point whose raycastTarget is on and whose opacity groups block raycasts), and when no UI
// element takes it, to the world handlers (the battle area). A press keeps its receiver: drag and
// up go where the down went, until the press moves past DRAG_THRESHOLD: then the nearest drag
// taker at or above the pressed element (a scroll view) takes it over, and the element that took
// the down gets a cancelled up and no click. The wheel goes to the scroll handler under the point.
#include "engine/Math.h"

#include <string>
#include <string_view>
#include <vector>

#include "engine/gfx/Types.h"

namespace edgefall {

class GameObject;
using gfx::Key;

enum class PointerPhase { Down, Drag, Up, Scroll };

struct PointerEvent {
    PointerPhase phase = PointerPhase::Down;
    Vec2 position;          // canvas pixels, 720 x 1280, origin top-left, y down
    int pointerId = 0;      // 0 mouse, finger id + 1 for touches
    Vec2 pressPosition;     // where the press began
    Vec2 scrollDelta;       // Scroll: wheel lines, +y = content moves down (toward the list's top)
    bool cancelled = false; // Up: sent because a drag took the press over (no click follows)
};

// UI handlers: implemented by components; the event bubbles from the hit element up to the
// first ancestor that handles it.
class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEvent& e) = 0;
};
class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEvent& e) = 0;
};
// Up over the same element that took the down.
class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEvent& e) = 0;
};
class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEvent& e) = 0;
};

// A press taken over as a drag: OnBeginDrag first, then OnDrag for each move, OnEndDrag on the up.
class IBeginDragHandler {
  public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEvent& e) = 0;
};
class IEndDragHandler {
  public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEvent& e) = 0;
};
// The mouse wheel over the element (bubbling like the others).
class IScrollHandler {
  public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(const PointerEvent& e) = 0;
};

// The battle area: pointers no UI element took. Register in OnEnable, unregister in OnDisable.
class IWorldPointerHandler {
  public:
    virtual ~IWorldPointerHandler() = default;
    // worldPosition: the point seen through the main camera (z 0).
    virtual void OnWorldPointerDown(const PointerEvent& e, Vec3 worldPosition) {}
    virtual void OnWorldPointerDrag(const PointerEvent& e, Vec3 worldPosition) {}
    virtual void OnWorldPointerUp(const PointerEvent& e, Vec3 worldPosition) {}
};

// The text field that has the keyboard: committed text, the IME's composition (replacing the one
// before; empty when it ends) and the editing keys (Backspace, Enter, Escape, Tab), in the order
// they were typed, before the frame's Update. Clear the focus before the handler goes away.
class ITextInputHandler {
  public:
    virtual ~ITextInputHandler() = default;
    virtual void OnTextInput(std::string_view utf8) = 0;
    virtual void OnTextComposition(std::string_view utf8, int cursor) = 0;
    virtual void OnTextKey(Key key) = 0;
};

class Input final {
  public:
    // Canvas pixels a press may wander and still be a tap; past it a drag taker takes it over.
    static constexpr float DRAG_THRESHOLD = 12.f;

    static void PointerDown(Vec2 canvasPosition, int pointerId = 0);
    static void PointerDrag(Vec2 canvasPosition, int pointerId = 0);
    static void PointerUp(Vec2 canvasPosition, int pointerId = 0);
    // The wheel at a canvas point; delta in lines (+y: the content moves down).
    static void Wheel(Vec2 canvasPosition, Vec2 delta);
    static void Queue(const PointerEvent& e);

    // Some pointer is down (for "holding repeats").
    static bool pointerHeld();
    static Vec2 pointerPosition(); // last known position of the most recent pointer

    static void AddWorldHandler(IWorldPointerHandler* handler);
    static void RemoveWorldHandler(IWorldPointerHandler* handler);

    // The UI element that would take a pointer at this point (null: the world gets it).
    static GameObject* RaycastUI(Vec2 canvasPosition);

    // A press made by a key rather than a pointer (a key tapping the battle field): it reaches the
    // UI or the world as any press does, but is no pointer use (the focus ring stays).
    static constexpr int KEY_POINTER_ID = 64;

    // A key press, seen by GetKeyDown during the next frame's updates; the key counts as held
    // (GetKey) from then until its KeyUp is dispatched.
    static void KeyDown(Key key);
    static void KeyUp(Key key);
    // The key was pressed since the previous frame.
    static bool GetKeyDown(Key key);
    static bool GetKey(Key key);
    // The key was let go since the previous frame (a press and release within one frame is both).
    static bool GetKeyUp(Key key);
    // This frame's press of the key went to the text field that had the keyboard: it typed, so it
    // neither presses nor moves anything else.
    static bool KeyWentToText(Key key);
    // Presses and wheel steps of real pointers so far; a key's own presses are not counted.
    static unsigned pointerUses();

    // Text typed (committed UTF-8) and the IME's composition; the platform, or tests, queue them.
    static void TextEntered(std::string_view utf8);
    static void TextComposition(std::string_view utf8, int cursor = 0);
    // The field takes the keyboard (the platform turns text input on, the IME's candidates at
    // canvasRect); null or ClearTextFocus by the holder turns it off.
    static void SetTextFocus(ITextInputHandler* handler, const gfx::RectF& canvasRect);
    static void ClearTextFocus(ITextInputHandler* handler);
    static ITextInputHandler* textFocus();
    static gfx::RectF textFocusRect();

    // Engine use: delivers the queued events, in order.
    static void Dispatch();
    // Forgets queue, presses and handlers (a new engine).
    static void Reset();
};

} // namespace edgefall
