#pragma once
// The developer's overlay: immediate-mode windows drawn over the finished frame, at the window's
// own resolution, by whoever registers a drawer. The engine knows nothing of what is drawn; the
// renderer runs the pass only while some drawer is shown, so a hidden overlay costs nothing.
// Headless runs have no pass at all: drawers keep their own state and can be driven without it.
#include "engine/Math.h"

namespace edgefall {

// What a drawer draws with, for the length of one pass. Texts must stay alive until the call
// returns; labels double as ids, so two buttons of one window need two labels.
class ImmediateUI {
  public:
    virtual ~ImmediateUI() = default;

    // A window sized to its content, its top-left corner at position (pixels of the drawn
    // frame); scale multiplies its text and spacing. EndWindow must follow, whatever it returns;
    // false: the window is collapsed and its content may be skipped.
    virtual bool BeginWindow(const char* title, Vec2 position, float scale) = 0;
    virtual void EndWindow() = 0;

    virtual void Label(const char* text) = 0;
    virtual void ColoredLabel(const char* text, Color color) = 0;
    // True in the pass after the click.
    virtual bool Button(const char* label) = 0;
    // The next item goes beside the previous one instead of below it.
    virtual void SameLine() = 0;
    virtual void Separator() = 0;

    // A scrolling area (size in unscaled pixels) for the items until EndScroll; toBottom scrolls
    // it to its end in this pass. EndScroll must follow, whatever BeginScroll returns.
    virtual bool BeginScroll(const char* id, Vec2 size, bool toBottom) = 0;
    virtual void EndScroll() = 0;

    // Pixels of the frame drawn on (the window's, or the canvas offscreen).
    virtual Vec2 displaySize() const = 0;
    // Where the window ended last in this pass lies, in those pixels (empty before any). A
    // window sized to its content has its size from the pass before.
    virtual RectF lastWindow() const = 0;
};

class IOverlayDrawer {
  public:
    virtual ~IOverlayDrawer() = default;
    // Whether the drawer wants the pass at all this frame.
    virtual bool overlayShown() const = 0;
    virtual void DrawOverlay(ImmediateUI& ui) = 0;
};

namespace Overlay {

// Registered drawers draw in the order they were added. Remove before the drawer dies.
void Add(IOverlayDrawer* drawer);
void Remove(IOverlayDrawer* drawer);
// Some registered drawer is shown: the renderer builds an overlay frame.
bool shown();
// Runs every shown drawer (the renderer's pass).
void Draw(ImmediateUI& ui);

} // namespace Overlay
} // namespace edgefall
