/*
 * Holds the frame size and full-screen flag as shared static state, which the setters merely
 * store, raising sizes below 1 to 1, and which Reset returns to its starting values.
 */
#include "engine/Screen.h"

#include "engine/gfx/Types.h"

#include <algorithm>

namespace edgefall {
namespace {
int s_Width = gfx::CANVAS_WIDTH;
int s_Height = gfx::CANVAS_HEIGHT;
bool s_FullScreen = false;
} // namespace

int Screen::width() {
    return s_Width;
}
int Screen::height() {
    return s_Height;
}
void Screen::SetResolution(int width, int height) {
    s_Width = std::max(1, width);
    s_Height = std::max(1, height);
}
bool Screen::fullScreen() {
    return s_FullScreen;
}
void Screen::SetFullScreen(bool value) {
    s_FullScreen = value;
}
void Screen::Reset() {
    s_Width = gfx::CANVAS_WIDTH;
    s_Height = gfx::CANVAS_HEIGHT;
    s_FullScreen = false;
}

} // namespace edgefall
