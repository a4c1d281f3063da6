#pragma once
// Dear ImGui under the overlay pass (engine/Overlay.h): owns the context, reads window events for
// it and draws the shown drawers with an SDL renderer over what that renderer has drawn. Made by
// the SDL backend the first time the overlay is shown; the rest of the engine never sees ImGui.
#include "engine/Overlay.h"

#include <SDL_render.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Surface;

struct ImDrawData;
union SDL_Event;
struct ImGuiContext;
struct ImGuiStyle;

namespace edgefall::gfx {

class ImGuiLayer final : public ImmediateUI {
  public:
    // window: the game's window, null offscreen (then time steps by a fixed 1/60 s and there is
    // no pointer). fontPath: a TrueType font for the texts (empty: ImGui's own, Latin only).
    ImGuiLayer(SDL_Window* window, const std::string& fontPath);
    ~ImGuiLayer() override;
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

    // One window event, before the game sees it. True when the overlay takes it: a press over a
    // window the last pass drew, with the drag and release that belong to it.
    bool ProcessEvent(const SDL_Event& ev);
    // A window of the last pass lies under this point (pixels of the window).
    bool Covers(float x, float y) const;

    // One pass over renderer's current target, width x height pixels: builds the frame from the
    // shown drawers and draws it. The renderer may change between passes (a new window surface).
    // direct: the ARGB8888 surface that renderer draws into, when it is one (offscreen, a
    // window without a GPU): its rectangles and glyphs are then drawn by our own kernels.
    void Draw(SDL_Renderer* renderer, int width, int height, SDL_Surface* direct = nullptr);
    // A frame without the pass: nothing of the overlay is under the pointer any more.
    void Skip();
    // Lets go of the renderer drawn with (before it is destroyed); the next pass binds again.
    void Unbind();

    // ImmediateUI
    bool BeginWindow(const char* title, Vec2 position, float scale) override;
    void EndWindow() override;
    void Label(const char* text) override;
    void ColoredLabel(const char* text, Color color) override;
    bool Button(const char* label) override;
    void SameLine() override;
    void Separator() override;
    bool BeginScroll(const char* id, Vec2 size, bool toBottom) override;
    void EndScroll() override;
    Vec2 displaySize() const override;
    RectF lastWindow() const override;

  private:
    struct Rect {
        float x, y, w, h;
    };
    void BindRenderer(SDL_Renderer* renderer);
    void ApplyScale(float scale);
    void BuildFont();
    // The frame's draw lists into direct: axis-aligned quads (fills, glyphs) by our kernels, the
    // few other triangles by the renderer. SDL's software triangles cost several times more.
    void DrawDirect(const ImDrawData& data, SDL_Renderer* renderer, SDL_Surface* direct);
    void FlushTriangles(SDL_Renderer* renderer);
    // Texts outside the font's glyphs (Hangul in a log line) are added to it before the next pass.
    void Need(const char* text);

    ImGuiContext* m_Context = nullptr;
    SDL_Window* m_Window = nullptr;
    SDL_Renderer* m_Bound = nullptr;
    std::string m_FontPath;
    std::vector<std::uint32_t> m_ExtraGlyphs; // beyond Latin, sorted
    bool m_FontDirty = false;
    float m_Scale = 1.f;
    bool m_ScrollToBottom = false;
    std::unique_ptr<::ImGuiStyle> m_BaseStyle;
    std::vector<unsigned short> m_Ranges; // the font's glyph ranges; the atlas reads them as it builds
    SDL_Surface* m_Atlas = nullptr;       // the font atlas as ARGB8888, for the direct path
    std::vector<SDL_Vertex> m_Triangles;  // the direct path's leftovers, drawn by the renderer
    std::vector<Rect> m_Windows;          // drawn by the last pass, in window pixels
    std::vector<Rect> m_Drawing;          // being drawn by this one
    bool m_MouseCaptured = false;         // a press the overlay took is held
    std::vector<std::int64_t> m_Fingers;  // touches the overlay took, still down
};

} // namespace edgefall::gfx
