#pragma once
// The drawing interface the scene renderer calls, in canvas coordinates (720 x 1280, origin
// top-left, y down). Two implementations: SdlRenderer (window or offscreen) and the null one
// for headless runs. Opacity travels in the alpha of the tint.
#include "engine/gfx/EventSink.h"
#include "engine/gfx/Types.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace edgefall::gfx {

enum class FillMethod : std::uint8_t { None, Horizontal, Vertical, Radial360 };

// Image fill: a partly drawn image (progress bars, cooldown dials).
// origin: Horizontal 0 = left, 1 = right; Vertical 0 = bottom, 1 = top;
// Radial360 0 = bottom, 1 = right, 2 = top, 3 = left.
struct Fill {
    FillMethod method = FillMethod::None;
    int origin = 0;
    float amount = 1.f; // 0..1
    bool clockwise = true;
};

enum class HAlign : std::uint8_t { Left, Center, Right };
enum class VAlign : std::uint8_t { Top, Middle, Bottom };

struct TextStyle {
    float size = 32.f; // pixel height of the font
    Color color = WHITE;
    HAlign hAlign = HAlign::Center;
    VAlign vAlign = VAlign::Middle;
    Color outlineColor = BLACK;
    float outlineWidth = 0.f; // 0 = no outline
    bool wrap = false;        // wrap at the box width
    bool bold = false;
};

// A vertex of DrawPolygon's triangle list.
struct Vertex {
    Vec2 pos;
    Color color = WHITE;
};

// Counters for tests and the debug panel; reset by ResetStats, not per frame.
struct RenderStats {
    int textRenders = 0; // text runs rasterised (cache misses)
    int textCacheHits = 0;
    int imageRasterisations = 0; // images decoded / SVGs rasterised
    int drawCalls = 0;
};

class Renderer {
  public:
    virtual ~Renderer() = default;

    virtual void BeginFrame(Color clear) = 0;
    // Presents the frame (window) or finishes it (offscreen); SavePng saves the last finished one.
    virtual void EndFrame() = 0;

    // key "bg/stage_01" names <assets root>/bg/stage_01.svg (or .png). pivot is 0..1 of dst; the
    // rotation (degrees, clockwise on screen) turns about it. A missing image draws magenta.
    virtual void DrawImage(std::string_view key, const RectF& dst, float rotationDeg = 0.f,
                           Vec2 pivot = {0.5f, 0.5f}, Color tint = WHITE, const Fill& fill = {}) = 0;
    virtual void DrawRect(const RectF& rect, Color color, float cornerRadius = 0.f) = 0;
    // A solid rectangle partly drawn by a fill, as DrawImage fills an image (a radial fill sweeps
    // the same sector), turned rotationDeg about pivot. Goes through DrawRect and DrawPolygon.
    void DrawFilledRect(const RectF& rect, Color color, const Fill& fill, float rotationDeg = 0.f,
                        Vec2 pivot = {0.5f, 0.5f});
    virtual void DrawLine(Vec2 from, Vec2 to, float width, Color color) = 0;
    // Triangle list; indices may be empty (then every three vertices make a triangle).
    virtual void DrawPolygon(std::span<const Vertex> vertices, std::span<const int> indices = {}) = 0;

    // Rich text: <color=#rrggbb>, <color=#rrggbbaa>, </color>, <size=N>, </size>, <b>, </b>;
    // unknown tags are drawn as text. UTF-8. "\n" breaks lines.
    virtual void DrawText(std::string_view richText, const TextStyle& style, const RectF& box) = 0;
    // Size of the text as DrawText would lay it out; wrapWidth <= 0 means no wrapping.
    virtual Vec2 MeasureText(std::string_view richText, const TextStyle& style, float wrapWidth = 0.f) = 0;

    // Natural size of an image in canvas pixels (SVG view box or PNG size), {0,0} when missing.
    virtual Vec2 ImageSize(std::string_view key) = 0;

    // Clipping for scroll views; nested clips intersect.
    virtual void PushClip(const RectF& rect) = 0;
    virtual void PopClip() = 0;

    // Window events in canvas coordinates; the null and offscreen renderers have none.
    virtual void PollEvents(EventSink& sink) {}

    // The last finished frame at full canvas resolution. False (and a log line) when it cannot.
    virtual bool SavePng(const std::string& path) = 0;

    // The resolution frames are drawn at from the next BeginFrame, in pixels; the frame is then
    // scaled to the window. A size of another shape than 9:16 draws the 9:16 part that fits in it.
    virtual void SetResolution(int width, int height) {}
    // The pixels the last frame was drawn in (the canvas size where nothing is drawn).
    virtual Size drawnSize() const { return {CANVAS_WIDTH, CANVAS_HEIGHT}; }
    // Desktop full screen on or off; renderers without a window ignore it.
    virtual void SetFullScreen(bool fullScreen) {}
    // Text input (and the IME) on while a text field has focus; its candidate window goes at rect.
    virtual void SetTextInput(bool on, const RectF& rect) {}
    // How frames are drawn, for the log, the debug panel and benches: "null", "offscreen",
    // "software window" or "gpu".
    virtual const char* drawingPath() const { return "null"; }

    const RenderStats& stats() const { return m_Stats; }
    void ResetStats() { m_Stats = {}; }

    // While suspended the scene renderer draws no frames (the game plays on; the last finished
    // frame stays). A screenshot far into the game steps this way until its last few frames.
    void SetSuspended(bool suspended) { m_Suspended = suspended; }
    bool suspended() const { return m_Suspended; }

  protected:
    RenderStats m_Stats;
    bool m_Suspended = false;

  private:
    // Scratch of DrawFilledRect, kept so a steady frame allocates nothing.
    std::vector<Vertex> m_FillVerts;
    std::vector<int> m_FillIndices;
    std::vector<Vec2> m_FillOutline;
};

// Draws nothing; measures text approximately without SDL. For headless runs.
std::unique_ptr<Renderer> CreateNullRenderer();

} // namespace edgefall::gfx
