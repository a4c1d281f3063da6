/*
 * Draws the ImGui overlay over a frame and decides which input events belong to it. Draw runs one
 * whole ImGui frame: it renews the font if needed, binds the renderer, has Overlay::Draw lay out
 * the windows through this layer's widget methods, then sends the result to the renderer or
 * straight into a surface. EndWindow notes each window's rectangle, and ProcessEvent tests events
 * against those of the last finished frame. The layer has its own ImGui context; the widget
 * methods rely on Draw having made it current.
 */
#include "engine/gfx/ImGuiLayer.h"

#include "engine/Log.h"
#include "engine/gfx/SoftBlit.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>
#include <imgui_internal.h> // ImTextCharFromUtf8

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <spdlog/fmt/fmt.h>

namespace edgefall::gfx {
namespace {

static_assert(sizeof(ImWchar) == sizeof(unsigned short), "the glyph ranges are kept as 16-bit code points");

constexpr float FONT_SIZE = 16.f;
constexpr float FIXED_STEP = 1.f / 60.f;
constexpr float BACKGROUND_ALPHA = 0.85f;

// The next code point of UTF-8 text, and how many bytes it took (at least 1, so a bad byte is
// stepped over).
std::uint32_t NextCodePoint(const char* s, int& length) {
    unsigned int c = 0;
    length = ImTextCharFromUtf8(&c, s, nullptr);
    if (length <= 0) length = 1;
    return c;
}

} // namespace

ImGuiLayer::ImGuiLayer(SDL_Window* window, const std::string& fontPath)
    : m_Window(window), m_FontPath(fontPath) {
    IMGUI_CHECKVERSION();
    ImGuiContext* previous = ImGui::GetCurrentContext();
    m_Context = ImGui::CreateContext();
    ImGui::SetCurrentContext(m_Context);
    ImGuiIO& io = ImGui::GetIO();
    // Nothing of the overlay goes to disk: its windows are laid out by the game every frame.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    // Square corners and unsmoothed edges: what is left is axis-aligned quads, which the software
    // paths fill and copy fast (see DrawDirect).
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowRounding = style.ChildRounding = style.FrameRounding = style.PopupRounding = 0.f;
    style.ScrollbarRounding = style.GrabRounding = style.TabRounding = 0.f;
    style.AntiAliasedLines = style.AntiAliasedLinesUseTex = style.AntiAliasedFill = false;
    // ApplyScale starts from this copy whenever the scale changes, so it is taken after the last
    // style setting above.
    m_BaseStyle = std::make_unique<ImGuiStyle>(ImGui::GetStyle());
    BuildFont();
    if (m_Window) ImGui_ImplSDL2_InitForSDLRenderer(m_Window);
    if (previous) ImGui::SetCurrentContext(previous);
}

ImGuiLayer::~ImGuiLayer() {
    // Both backends keep their data in the current context and have to shut down before it is
    // destroyed.
    ImGui::SetCurrentContext(m_Context);
    if (m_Bound) ImGui_ImplSDLRenderer_Shutdown();
    if (m_Window) ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(m_Context);
    if (m_Atlas) SDL_FreeSurface(m_Atlas);
}

// Fills ImGui's font atlas anew and drops m_Atlas, the surface copy of it, which DrawDirect makes
// again when it next needs it. It must not run between NewFrame and Render, while ImGui has the
// atlas locked; the constructor and the start of Draw are outside that span.
void ImGuiLayer::BuildFont() {
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Clear();
    if (m_Atlas) SDL_FreeSurface(m_Atlas);
    m_Atlas = nullptr;
    std::error_code ec;
    if (!m_FontPath.empty() && std::filesystem::is_regular_file(m_FontPath, ec)) {
        ImFontGlyphRangesBuilder builder;
        builder.AddRanges(io.Fonts->GetGlyphRangesDefault());
        for (std::uint32_t c : m_ExtraGlyphs)
            builder.AddChar(ImWchar(c));
        ImVector<ImWchar> ranges;
        builder.BuildRanges(&ranges);
        // ImGui keeps a pointer to the ranges and reads them when the atlas is built, after this
        // method has returned, so they live in a member and not in the local vector.
        m_Ranges.assign(ranges.begin(), ranges.end());
        ImFontConfig config;
        // One sample across is plenty at this size, and keeps the atlas small.
        config.OversampleH = 1;
        config.OversampleV = 1;
        if (io.Fonts->AddFontFromFileTTF(m_FontPath.c_str(), FONT_SIZE, &config,
                                         reinterpret_cast<const ImWchar*>(m_Ranges.data())))
            return;
        Log::Warning(fmt::format("gfx: the overlay cannot use the font {}; using ImGui's own", m_FontPath));
        // An empty path also stops Need from collecting glyphs, which ImGui's own font could not
        // supply.
        m_FontPath.clear();
    }
    io.Fonts->AddFontDefault();
}

// Collects characters the font lacks and marks it for rebuilding at the start of the next Draw;
// until then they show as the fallback glyph. '가' (U+AC00, three bytes) is outside ImGui's default
// range, so it is added when first seen. ASCII is in that range and is skipped.
void ImGuiLayer::Need(const char* text) {
    if (m_FontPath.empty()) return;
    for (const char* p = text; *p;) {
        if (static_cast<unsigned char>(*p) < 0x80) {
            ++p;
            continue;
        }
        int length = 1;
        const std::uint32_t c = NextCodePoint(p, length);
        p += length;
        if (c > 0xFFFF) continue; // beyond what 16-bit glyph ranges hold
        const ImFont* font = ImGui::GetFont();
        if (font && font->FindGlyphNoFallback(ImWchar(c))) continue;
        // The list is sorted and free of duplicates. A character the font file itself does not
        // have stays missing after the rebuild, and finding it here keeps it from causing another
        // one every frame.
        const auto at = std::lower_bound(m_ExtraGlyphs.begin(), m_ExtraGlyphs.end(), c);
        if (at != m_ExtraGlyphs.end() && *at == c) continue;
        m_ExtraGlyphs.insert(at, c);
        m_FontDirty = true;
    }
}

// m_Context has to be current, as the backend's data lives in it. After a failed init m_Bound
// stays null, so the next Draw tries again.
void ImGuiLayer::BindRenderer(SDL_Renderer* renderer) {
    if (renderer == m_Bound) return;
    if (m_Bound) ImGui_ImplSDLRenderer_Shutdown();
    m_Bound = nullptr;
    if (renderer && ImGui_ImplSDLRenderer_Init(renderer)) m_Bound = renderer;
}

// Returns true when the overlay takes the event; with a window, ImGui is fed it either way. A left
// press or a finger that lands on the overlay stays with it until released, even after leaving the
// window, and one that starts outside is not picked up on the way.
bool ImGuiLayer::ProcessEvent(const SDL_Event& ev) {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(m_Context);
    if (m_Window) ImGui_ImplSDL2_ProcessEvent(&ev);
    if (previous) ImGui::SetCurrentContext(previous);

    switch (ev.type) {
    // The game reads the left button only; the overlay keeps each left press it took.
    case SDL_MOUSEBUTTONDOWN:
        // SDL can also report touches as mouse events; the finger cases below deal with touches,
        // so these copies are refused.
        if (ev.button.which == SDL_TOUCH_MOUSEID) return false;
        if (ev.button.button != SDL_BUTTON_LEFT) return Covers(float(ev.button.x), float(ev.button.y));
        m_MouseCaptured = Covers(float(ev.button.x), float(ev.button.y));
        return m_MouseCaptured;
    case SDL_MOUSEBUTTONUP:
        if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT || !m_MouseCaptured)
            return false;
        m_MouseCaptured = false;
        return true;
    case SDL_MOUSEMOTION:
        return ev.motion.which != SDL_TOUCH_MOUSEID && m_MouseCaptured;
    case SDL_MOUSEWHEEL:
        return ev.wheel.which != SDL_TOUCH_MOUSEID && Covers(float(ev.wheel.mouseX), float(ev.wheel.mouseY));
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const auto id = std::int64_t(ev.tfinger.fingerId);
        const auto held = std::find(m_Fingers.begin(), m_Fingers.end(), id);
        if (ev.type != SDL_FINGERDOWN) {
            if (held == m_Fingers.end()) return false;
            if (ev.type == SDL_FINGERUP) m_Fingers.erase(held);
            return true;
        }
        // Finger positions run from 0 to 1 across the window: 0.25 on a width of 1280 is x = 320.
        int w = 0, h = 0;
        if (m_Window) SDL_GetWindowSize(m_Window, &w, &h);
        if (!Covers(ev.tfinger.x * float(w), ev.tfinger.y * float(h))) return false;
        if (held == m_Fingers.end()) m_Fingers.push_back(id);
        return true;
    }
    default:
        return false;
    }
}

// The right and bottom edges are outside: a window at x = 10, 100 wide, covers 10 up to but not
// including 110.
bool ImGuiLayer::Covers(float x, float y) const {
    for (const Rect& r : m_Windows)
        if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) return true;
    return false;
}

// For a frame without the overlay: with no rectangles left, new presses are not taken. One already
// captured is still held until its release.
void ImGuiLayer::Skip() {
    m_Windows.clear();
}

// The backend's shutdown frees its font texture, so the bound renderer still has to exist here.
// The next Draw binds again.
void ImGuiLayer::Unbind() {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(m_Context);
    BindRenderer(nullptr);
    if (previous && previous != m_Context) ImGui::SetCurrentContext(previous);
}

void ImGuiLayer::Draw(SDL_Renderer* renderer, int width, int height, SDL_Surface* direct) {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(m_Context);
    ImGuiIO& io = ImGui::GetIO();
    if (m_FontDirty) {
        m_FontDirty = false;
        BuildFont();
        // The renderer backend makes its font texture again from the new atlas.
        if (m_Bound) ImGui_ImplSDLRenderer_DestroyFontsTexture();
    }
    BindRenderer(renderer);
    if (!m_Bound) {
        if (previous) ImGui::SetCurrentContext(previous);
        return;
    }
    ImGui_ImplSDLRenderer_NewFrame();
    if (m_Window) {
        ImGui_ImplSDL2_NewFrame();
    } else {
        // No backend supplies time or input here, so each frame counts as 1/60 s, and -FLT_MAX is
        // ImGui's value for no mouse.
        io.DeltaTime = FIXED_STEP;
        io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
    }
    // Drawn over whatever the target holds, at its own size (the window's, or the canvas).
    io.DisplaySize = ImVec2(float(width), float(height));
    io.DisplayFramebufferScale = ImVec2(1.f, 1.f);
    m_Drawing.clear();
    ImGui::NewFrame();
    Overlay::Draw(*this);
    ImGui::Render();
    SDL_RenderSetClipRect(renderer, nullptr);
    // DrawDirect writes 32-bit ARGB pixels without locking; a surface of another format, or one
    // that needs a lock, goes through the renderer backend.
    if (direct && direct->format->format == SDL_PIXELFORMAT_ARGB8888 && !SDL_MUSTLOCK(direct))
        DrawDirect(*ImGui::GetDrawData(), renderer, direct);
    else
        ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
    // Swapped once the frame is complete, so events never meet a half-filled list. m_Drawing then
    // holds the previous frame's windows until the next Draw clears it.
    m_Windows.swap(m_Drawing);
    if (previous && previous != m_Context) ImGui::SetCurrentContext(previous);
}

namespace {

// Red is in the lowest byte: 0x80FF4020 becomes r 0x20, g 0x40, b 0xFF, a 0x80.
Color FromImGui(ImU32 c) {
    return {Uint8(c), Uint8(c >> 8), Uint8(c >> 16), Uint8(c >> 24)};
}

bool Same(float a, float b) {
    return std::abs(a - b) < 1e-4f;
}

} // namespace

// Draws the batch under the clip rectangle now set, so DrawDirect has to empty it before moving on
// to the next command.
void ImGuiLayer::FlushTriangles(SDL_Renderer* renderer) {
    if (m_Triangles.empty()) return;
    auto* texture = static_cast<SDL_Texture*>(ImGui::GetIO().Fonts->TexID);
    SDL_RenderGeometry(renderer, texture, m_Triangles.data(), int(m_Triangles.size()), nullptr, 0);
    // Our own writes that follow must land over these.
    SDL_RenderFlush(renderer);
    m_Triangles.clear();
}

// Walks ImGui's commands in order, writing upright one-colour quads into the surface and giving
// everything else to the renderer as triangles. Both paint the same picture, so each has to be
// finished before the other starts, or the stacking order would break.
void ImGuiLayer::DrawDirect(const ImDrawData& data, SDL_Renderer* renderer, SDL_Surface* direct) {
    ImGuiIO& io = ImGui::GetIO();
    if (!m_Atlas) {
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        if (SDL_Surface* rgba =
                SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, SDL_PIXELFORMAT_ABGR8888)) {
            // rgba only borrows ImGui's pixels; the converted copy is independent of them and has
            // the target's format.
            m_Atlas = SDL_ConvertSurfaceFormat(rgba, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(rgba);
        }
        if (!m_Atlas) {
            ImGui_ImplSDLRenderer_RenderDrawData(const_cast<ImDrawData*>(&data));
            return;
        }
    }
    const float atlasW = float(m_Atlas->w), atlasH = float(m_Atlas->h);
    const SDL_Rect target{0, 0, direct->w, direct->h};
    SDL_RenderFlush(renderer); // what the frame queued lands first
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList* list = data.CmdLists[n];
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback) continue; // none of ours
            SDL_Rect clip{int(cmd.ClipRect.x), int(cmd.ClipRect.y), int(cmd.ClipRect.z - cmd.ClipRect.x),
                          int(cmd.ClipRect.w - cmd.ClipRect.y)};
            if (!SDL_IntersectRect(&clip, &target, &clip)) continue;
            SDL_RenderSetClipRect(renderer, &clip);
            const ImDrawVert* v = list->VtxBuffer.Data + cmd.VtxOffset;
            const ImDrawIdx* ix = list->IdxBuffer.Data + cmd.IdxOffset;
            for (unsigned i = 0; i < cmd.ElemCount;) {
                // A quad as ImGui writes rectangles: (a, b, c) (a, c, d), a and c opposite corners.
                if (i + 6 <= cmd.ElemCount && ix[i + 3] == ix[i] && ix[i + 4] == ix[i + 2]) {
                    // For the indices 0 1 2 0 2 3, the fourth repeats the first and the fifth the
                    // third; the sixth gives d.
                    const ImDrawVert& a = v[ix[i]];
                    const ImDrawVert& b = v[ix[i + 1]];
                    const ImDrawVert& c = v[ix[i + 2]];
                    const ImDrawVert& d = v[ix[i + 5]];
                    const bool square = ((Same(b.pos.x, c.pos.x) && Same(b.pos.y, a.pos.y) &&
                                          Same(d.pos.x, a.pos.x) && Same(d.pos.y, c.pos.y)) ||
                                         (Same(b.pos.x, a.pos.x) && Same(b.pos.y, c.pos.y) &&
                                          Same(d.pos.x, c.pos.x) && Same(d.pos.y, a.pos.y)));
                    const bool oneColour = a.col == b.col && a.col == c.col && a.col == d.col;
                    // One texture point for all four corners means a plain fill: ImGui aims these
                    // at a white pixel, so the vertex colour alone decides.
                    const bool solid = a.uv.x == c.uv.x && a.uv.y == c.uv.y && a.uv.x == b.uv.x &&
                                       a.uv.y == b.uv.y && a.uv.x == d.uv.x && a.uv.y == d.uv.y;
                    // A textured quad upright and unmirrored: a is its top-left in both spaces.
                    const bool upright = a.pos.x < c.pos.x && a.pos.y < c.pos.y && a.uv.x < c.uv.x &&
                                         a.uv.y < c.uv.y && Same(b.uv.x, c.uv.x) && Same(b.uv.y, a.uv.y) &&
                                         Same(d.uv.x, a.uv.x) && Same(d.uv.y, c.uv.y);
                    if (square && oneColour && (solid || upright)) {
                        // Triangles met before this quad belong beneath it.
                        FlushTriangles(renderer);
                        const Color colour = FromImGui(a.col);
                        const float x0 = std::min(a.pos.x, c.pos.x), x1 = std::max(a.pos.x, c.pos.x);
                        const float y0 = std::min(a.pos.y, c.pos.y), y1 = std::max(a.pos.y, c.pos.y);
                        if (colour.a == 0) {
                        } else if (solid) {
                            SoftBlendFill(direct, clip, int(std::lround(x0)), int(std::lround(y0)),
                                          int(std::lround(x1)), int(std::lround(y1)), colour);
                        } else {
                            // Texture coordinates are fractions of the atlas: 0.25 across 512
                            // pixels is column 128. The size is kept at one pixel or more.
                            const int sx = int(std::lround(a.uv.x * atlasW)),
                                      sy = int(std::lround(a.uv.y * atlasH));
                            const SDL_Rect src{sx, sy, std::max(1, int(std::lround(c.uv.x * atlasW)) - sx),
                                               std::max(1, int(std::lround(c.uv.y * atlasH)) - sy)};
                            SoftDrawImage(direct, clip, m_Atlas, src, RectF{x0, y0, x1 - x0, y1 - y0}, 0.f,
                                          {}, false, false, colour, false);
                        }
                        i += 6;
                        continue;
                    }
                }
                if (i + 3 > cmd.ElemCount) break;
                for (int k = 0; k < 3; ++k) {
                    const ImDrawVert& p = v[ix[i + k]];
                    const Color c = FromImGui(p.col);
                    m_Triangles.push_back({{p.pos.x, p.pos.y}, {c.r, c.g, c.b, c.a}, {p.uv.x, p.uv.y}});
                }
                i += 3;
            }
            FlushTriangles(renderer);
        }
    }
    SDL_RenderSetClipRect(renderer, nullptr);
}

void ImGuiLayer::ApplyScale(float scale) {
    scale = std::max(scale, 1.f);
    if (scale == m_Scale) return;
    m_Scale = scale;
    ImGuiStyle& style = ImGui::GetStyle();
    style = *m_BaseStyle;
    style.ScaleAllSizes(scale);
    ImGui::GetIO().FontGlobalScale = scale;
}

// Each call has to be matched by EndWindow, also when it returns false for a collapsed window, as
// ImGui requires of Begin and End.
bool ImGuiLayer::BeginWindow(const char* title, Vec2 position, float scale) {
    ApplyScale(scale);
    ImGui::SetNextWindowPos(ImVec2(position.x, position.y), ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(BACKGROUND_ALPHA);
    constexpr ImGuiWindowFlags FLAGS = ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings |
                                       ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoFocusOnAppearing;
    return ImGui::Begin(title, nullptr, FLAGS);
}

void ImGuiLayer::EndWindow() {
    // These calls describe ImGui's current window, so they come before End closes it.
    const ImVec2 pos = ImGui::GetWindowPos();
    const ImVec2 size = ImGui::GetWindowSize();
    m_Drawing.push_back({pos.x, pos.y, size.x, size.y});
    ImGui::End();
}

// Unformatted, so a percent sign is drawn as it is. Need comes first, so that a missing character
// is there from the next frame on.
void ImGuiLayer::Label(const char* text) {
    Need(text);
    ImGui::TextUnformatted(text);
}

void ImGuiLayer::ColoredLabel(const char* text, Color color) {
    Need(text);
    ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(color.r, color.g, color.b, color.a));
    ImGui::TextUnformatted(text);
    ImGui::PopStyleColor();
}

bool ImGuiLayer::Button(const char* label) {
    Need(label);
    return ImGui::Button(label);
}

void ImGuiLayer::SameLine() {
    ImGui::SameLine();
}

void ImGuiLayer::Separator() {
    ImGui::Separator();
}

// size is in unscaled units: 300 by 200 at scale 2 gives 600 by 400. toBottom waits in a single
// member for EndScroll, so one scroll area has to end before another begins. EndScroll is due
// whatever this returns.
bool ImGuiLayer::BeginScroll(const char* id, Vec2 size, bool toBottom) {
    m_ScrollToBottom = toBottom;
    return ImGui::BeginChild(id, ImVec2(size.x * m_Scale, size.y * m_Scale), true,
                             ImGuiWindowFlags_HorizontalScrollbar);
}

// The scroll is set before EndChild, while the child is current and the cursor stands after its
// last item; 1.f aligns that point with the bottom edge.
void ImGuiLayer::EndScroll() {
    // Kept at its end while it is there, so new lines stay in view.
    if (m_ScrollToBottom || ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) ImGui::SetScrollHereY(1.f);
    m_ScrollToBottom = false;
    ImGui::EndChild();
}

// Gives the window just closed, when called during Overlay::Draw after an EndWindow; once Draw has
// swapped the lists, m_Drawing belongs to an older frame.
RectF ImGuiLayer::lastWindow() const {
    if (m_Drawing.empty()) return {};
    const Rect& r = m_Drawing.back();
    return {r.x, r.y, r.w, r.h};
}

// Reads the current context, so it belongs inside a frame, after Draw has set the target's size.
Vec2 ImGuiLayer::displaySize() const {
    const ImVec2 size = ImGui::GetIO().DisplaySize;
    return {size.x, size.y};
}

} // namespace edgefall::gfx
