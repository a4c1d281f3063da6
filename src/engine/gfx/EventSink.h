#pragma once
// What the platform window reports, already in canvas coordinates. The engine implements it;
// every method defaults to ignoring the event.
#include "engine/gfx/Types.h"
#include "engine/gfx/WindowPlace.h"

#include <string_view>

namespace edgefall::gfx {

class EventSink {
  public:
    virtual ~EventSink() = default;

    // pointerId: 0 for the mouse, the finger id + 1 for touches. Move is only sent while held.
    virtual void OnPointerDown(Vec2 canvasPos, int pointerId) {}
    virtual void OnPointerMove(Vec2 canvasPos, int pointerId) {}
    virtual void OnPointerUp(Vec2 canvasPos, int pointerId) {}
    // The mouse wheel at the pointer; delta in lines, +y = away from the user (content moves down).
    virtual void OnWheel(Vec2 canvasPos, Vec2 delta) {}
    virtual void OnFocusChanged(bool focused) {}
    virtual void OnMinimizedChanged(bool minimized) {}
    // Window close or SDL_QUIT.
    virtual void OnCloseRequested() {}
    // A key pressed (not its repeats), of the keys the game knows; a controller's buttons too.
    virtual void OnKeyDown(Key key) {}
    // The key let go (a controller's button or stick direction as well).
    virtual void OnKeyUp(Key key) {}
    // Text typed while text input is on: committed UTF-8 (a key, or the IME's finished syllable).
    virtual void OnTextInput(std::string_view utf8) {}
    // The IME's composition in progress, replacing the previous one; empty when it ends.
    virtual void OnTextEditing(std::string_view utf8, int cursor) {}
    // F11 or Alt+Enter: the player asks for full screen on or off.
    virtual void OnFullScreenToggled() {}
    // The window was moved, resized or went in or out of full screen (many a second while dragged).
    virtual void OnWindowPlaceChanged(const WindowPlace& place) {}
};

} // namespace edgefall::gfx
