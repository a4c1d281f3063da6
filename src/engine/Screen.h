#pragma once
// The resolution the frame is drawn at, in pixels. The window shows the frame scaled to fit (9:16,
// letterboxed), so a smaller resolution is cheaper to draw and looks softer. Headless runs draw
// nothing and only keep the numbers.
namespace edgefall {

class Screen final {
  public:
    static int width();
    static int height();
    // Both at least 1. The next frame is drawn at this size.
    static void SetResolution(int width, int height);
    static bool fullScreen();
    static void SetFullScreen(bool value);
    // The canvas size (720 x 1280), windowed: a new engine's state.
    static void Reset();
};

} // namespace edgefall
