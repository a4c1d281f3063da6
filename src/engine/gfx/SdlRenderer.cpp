#include "engine/gfx/SdlRenderer.h"

#include "engine/Log.h"
#include "engine/Overlay.h"
#include "engine/gfx/FontLocator.h"
#include "engine/gfx/ImGuiLayer.h"
#include "engine/gfx/Letterbox.h"
#include "engine/gfx/RadialFill.h"
#include "engine/gfx/SdlGamepads.h"
#include "engine/gfx/SdlImageCache.h"
#include "engine/gfx/SdlTextCache.h"
#include "engine/gfx/SoftBlit.h"
#include "engine/gfx/WindowIcon.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_syswm.h>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>
#include <optional>
#include <spdlog/fmt/fmt.h>
#include <string>
#include <string_view>
#include <vector>

#include <dlfcn.h>

// Xlib's headers (through SDL_syswm.h) define words the drawing code uses.
#undef None
#undef Bool
#undef Status

namespace edgefall::gfx {
namespace {

std::optional<Key> ToKey(SDL_Keycode code) {
    switch (code) {
    case SDLK_ESCAPE:
        return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Key::Enter;
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_TAB:
        return Key::Tab;
    case SDLK_BACKSPACE:
        return Key::Backspace;
    case SDLK_LEFT:
        return Key::Left;
    case SDLK_RIGHT:
        return Key::Right;
    case SDLK_UP:
        return Key::Up;
    case SDLK_DOWN:
        return Key::Down;
    case SDLK_F11:
        return Key::F11;
    case SDLK_F12:
        return Key::F12;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return Key::Shift;
    default:
        return std::nullopt;
    }
}

// ---------------------------------------------------------------- losing the display
// Xlib's own handlers end the process when the server goes away or our window is destroyed by
// another client: exit() in the middle of a frame, with no save and the services torn down under
// live components. Ours only note the loss; the next PollEvents turns it into a close request, so
// the game leaves (and saves) as from a closed window.
struct XWatch {
    std::atomic<bool> lost{false};
    std::atomic<unsigned long> window{0}; // the X window of the one live SdlRenderer, 0 for none
    XErrorHandler previousErrorHandler = nullptr;
    bool installed = false;
};

XWatch& xWatch() {
    static XWatch w;
    return w;
}

int OnXIOError(Display*) {
    xWatch().lost = true;
    return 0;
}

void OnXIOErrorExit(Display*, void*) {
    // Returning tells Xlib not to exit; the display is dead and every later call on it is a no-op.
    xWatch().lost = true;
}

int OnXError(Display* display, XErrorEvent* error) {
    XWatch& w = xWatch();
    const unsigned long window = w.window;
    if (window != 0 && error->resourceid == window &&
        (error->error_code == BadWindow || error->error_code == BadDrawable)) {
        w.lost = true;
        return 0;
    }
    return w.previousErrorHandler ? w.previousErrorHandler(display, error) : 0;
}

// Watches the X connection of the window (nothing to do on other video drivers). Xlib is reached
// through the copy SDL has loaded, so the game links no X library of its own.
void WatchX11Window(SDL_Window* sdlWindow) {
    XWatch& w = xWatch();
    w.lost = false;
    w.window = 0;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(sdlWindow, &info) || info.subsystem != SDL_SYSWM_X11) return;
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!xlib) return;
    using SetIOError = XIOErrorHandler (*)(XIOErrorHandler);
    using SetIOErrorExit = void (*)(Display*, XIOErrorExitHandler, void*);
    using SetError = XErrorHandler (*)(XErrorHandler);
    const auto setIOError = reinterpret_cast<SetIOError>(dlsym(xlib, "XSetIOErrorHandler"));
    const auto setIOErrorExit = reinterpret_cast<SetIOErrorExit>(dlsym(xlib, "XSetIOErrorExitHandler"));
    const auto setError = reinterpret_cast<SetError>(dlsym(xlib, "XSetErrorHandler"));
    if (setIOErrorExit) {
        if (setIOError && !w.installed) setIOError(OnXIOError); // also silences Xlib's own line
        setIOErrorExit(info.info.x11.display, OnXIOErrorExit, nullptr);
    } else {
        Log::Warning("gfx: this Xlib cannot survive a lost display (no XSetIOErrorExitHandler)");
    }
    // Again for every window: SDL puts back its own handler when its video stops.
    if (setError) {
        const XErrorHandler previous = setError(OnXError);
        if (previous != OnXError) w.previousErrorHandler = previous;
    }
    w.installed = true;
    w.window = info.info.x11.window;
    dlclose(xlib);
}

constexpr int ROUND_CORNER_SEGMENTS = 6;

SDL_Color ToSdl(Color c) {
    return {c.r, c.g, c.b, c.a};
}

// The GL driver's own name when it rasterises on the CPU (Mesa's llvmpipe, softpipe, swrast), else
// empty. Such a driver spends more, on more cores, than drawing the canvas ourselves.
std::string CpuGlDriver(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return {};
    if (std::string_view(info.name).substr(0, 6) != "opengl") return {};
    using GetString = const unsigned char* (*)(unsigned);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned GL_RENDERER_NAME = 0x1F01;
    const unsigned char* raw = getString ? getString(GL_RENDERER_NAME) : nullptr;
    if (!raw) return {};
    const std::string name(reinterpret_cast<const char*>(raw));
    for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (name.find(cpu) != std::string::npos) return name;
    return {};
}

// A 32-bit surface whose pixels are laid out as our canvas's (alpha aside), written in place.
bool LikeCanvas(const SDL_Surface* s) {
    const SDL_PixelFormat* f = s->format;
    return f->BytesPerPixel == 4 && f->Rmask == 0xff0000u && f->Gmask == 0x00ff00u && f->Bmask == 0x0000ffu &&
           !SDL_MUSTLOCK(s);
}

// Where the canvas lands in a window surface, in whole pixels.
SDL_Rect ShownRect(const SDL_Surface* ws) {
    const RectF vp = LetterboxViewport(float(ws->w), float(ws->h));
    const int x0 = int(std::lround(vp.x)), y0 = int(std::lround(vp.y));
    const int x1 = int(std::lround(vp.right())), y1 = int(std::lround(vp.bottom()));
    return {x0, y0, x1 - x0, y1 - y0};
}

class SdlRenderer final : public Renderer {
  public:
    ~SdlRenderer() override {
        m_Gamepads.reset();
        if (m_Window) xWatch().window = 0;
        if (m_DisplayLost) {
            // Whatever SDL would do to take the window down talks to a server that is gone; the
            // process is on its way out, so the window's resources are left to it.
            (void)m_Overlay.release();
            if (m_View) SDL_FreeSurface(m_View);
            if (m_Canvas) SDL_FreeSurface(m_Canvas);
            return;
        }
        m_Overlay.reset(); // before the renderers its textures belong to
        if (m_OverlayRenderer) SDL_DestroyRenderer(m_OverlayRenderer);
        DropRenderer();
        if (m_CanvasTexture) SDL_DestroyTexture(m_CanvasTexture);
        if (m_View) SDL_FreeSurface(m_View);
        if (m_Canvas) SDL_FreeSurface(m_Canvas);
        if (m_Window) SDL_DestroyWindow(m_Window);
        if (m_VideoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool Init(const SdlRendererOptions& o) {
        m_Options = o;
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
        IMG_Init(IMG_INIT_PNG);
        m_Fonts = LocateFonts(o.fontPath);
        if (o.offscreen) {
            if (!DrawIntoCanvas()) return false;
        } else {
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Fail("cannot start SDL video");
            m_VideoInit = true;
            SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0"); // touches arrive once, as touches
            if (!OpenWindow(o)) return false;
            m_Renderer = MakeWindowRenderer();
            if (!m_Renderer) return Fail("cannot create a renderer");
            SDL_RendererInfo info{};
            const bool software =
                SDL_GetRendererInfo(m_Renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
            Log::Info(fmt::format("gfx: drawing with SDL's '{}' renderer", info.name ? info.name : "?"));
            // Layout is in canvas units in every window. A GPU draws the frame at canvas size and
            // scales it into the window.
            if (software) {
                // Without a GPU the frame is drawn by our own kernels (SDL's software drawing is
                // several times slower) straight into the window's surface: no texture upload, no
                // second copy. See Retarget for the size it is drawn at.
                SDL_DestroyRenderer(m_Renderer);
                m_Renderer = nullptr;
                m_ShowOnSurface = true;
                if (!Retarget()) return false;
            } else {
                if (!MakeCanvasTexture()) return false;
                SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_BLEND);
                MakeCaches();
            }
            // The controllers' rumble, while the window is open; announced through its events.
            m_Gamepads = std::make_unique<SdlGamepads>();
            Haptics::SetDevice(m_Gamepads.get());
            // Last: making the renderer sets (and does not always put back) SDL's own X handlers.
            WatchX11Window(m_Window);
        }
        return true;
    }

    void BeginFrame(Color clear) override {
        ApplyResolution();
        ++m_Frame;
        m_Images->SetFrame(m_Frame);
        m_Text->SetFrame(m_Frame);
        if (m_CanvasTexture) SDL_SetRenderTarget(m_Renderer, m_CanvasTexture);
        m_Clips.clear();
        SDL_RenderSetClipRect(m_Renderer, nullptr);
        m_InFrame = true;
        m_Clear = clear;
        m_ClearPending = true;
        // Straight into the canvas the clear waits for the first draw: a full-canvas opaque
        // backdrop makes it needless.
        if (!m_Direct) Settle();
    }

    void EndFrame() override {
        Settle();
        m_InFrame = false;
        if (!m_Window) {
            DrawOverlay(m_Renderer, TargetWidth(), TargetHeight(), m_Direct ? m_Surface : nullptr);
            SDL_RenderFlush(m_Renderer);
            return;
        }
        if (m_ShowOnSurface) {
            SDL_RenderFlush(m_Renderer);
            ShowOnSurface();
            return;
        }
        SDL_SetRenderTarget(m_Renderer, nullptr);
        Present(m_Renderer);
        SDL_SetRenderTarget(m_Renderer, m_CanvasTexture);
    }

    // A window without a GPU draws the frame straight into the window's surface at the size it is
    // shown, up to the resolution asked for: every draw is scaled as it is made, images are
    // rasterised and texts laid out at the drawn size, and no scale pass follows. A window shown
    // well over that resolution gets the frame drawn at it into our canvas and scaled up. Only a
    // surface of another pixel layout shows the canvas scaled by SDL. Only a new window surface (a
    // resize) or a new resolution changes the target; the caches then start over, as everything is
    // drawn at a new size anyway. False when nothing can be drawn.
    bool Retarget() {
        SDL_Surface* ws = SDL_GetWindowSurface(m_Window);
        if (!ws) {
            if (!m_SurfaceLost)
                Log::Error(fmt::format("gfx: the window's surface is gone: {}", SDL_GetError()));
            m_SurfaceLost = true;
            m_Shown = nullptr;
            // The view into the old surface may be gone with it.
            return DrawIntoCanvas();
        }
        m_SurfaceLost = false;
        if (ws == m_Shown && ws->pixels == m_ShownPixels && ws->w == m_ShownW && ws->h == m_ShownH &&
            m_DrawFor == m_ShownFor && m_Renderer)
            return true;
        m_Shown = ws;
        m_ShownPixels = ws->pixels;
        m_ShownW = ws->w;
        m_ShownH = ws->h;
        m_ShownFor = m_DrawFor;
        const SDL_Rect out = ShownRect(ws);
        // Shown no larger than the resolution asked for (a pixel of rounding aside), it is drawn at
        // the shown size, in place: pixels drawn beyond it would only be thrown away by scaling
        // down. Shown larger, the frame is drawn at the resolution and scaled up, but only where
        // that saves: the scale pass goes over every shown pixel once, about what drawing the
        // frame costs per pixel, so the resolution must have under half the shown pixels (600 x
        // 1066 in a 1080 x 1920 window is; in a 720 x 1280 one it would cost half as much again
        // as drawing in place, and is drawn in place).
        const std::int64_t shownPixels = std::int64_t(out.w) * out.h;
        const std::int64_t drawnPixels = std::int64_t(m_DrawFor.w) * m_DrawFor.h;
        const bool inPlace =
            (out.w <= m_DrawFor.w + 1 && out.h <= m_DrawFor.h + 1) || drawnPixels * 2 > shownPixels;
        if (inPlace && out.w > 0 && out.h > 0 && LikeCanvas(ws)) {
            DropRenderer(); // before the view it draws into
            if (m_View) SDL_FreeSurface(m_View);
            void* at = static_cast<Uint8*>(ws->pixels) + std::ptrdiff_t(out.y) * ws->pitch + out.x * 4;
            m_View =
                SDL_CreateRGBSurfaceWithFormatFrom(at, out.w, out.h, 32, ws->pitch, SDL_PIXELFORMAT_ARGB8888);
            if (m_View &&
                DrawInto(m_View, float(out.w) / float(CANVAS_WIDTH), float(out.h) / float(CANVAS_HEIGHT)))
                return true;
            Log::Error(fmt::format("gfx: cannot draw into the window's surface: {}", SDL_GetError()));
        }
        return DrawIntoCanvas();
    }

    // The frame letterboxed into the window's own surface.
    void ShowOnSurface() {
        SDL_Surface* ws = SDL_GetWindowSurface(m_Window);
        if (!ws) {
            if (!m_SurfaceLost)
                Log::Error(fmt::format("gfx: the window's surface is gone: {}", SDL_GetError()));
            m_SurfaceLost = true;
            return;
        }
        m_SurfaceLost = false;
        const SDL_Rect out = ShownRect(ws);
        const int x0 = out.x, y0 = out.y, x1 = out.x + out.w, y1 = out.y + out.h;
        const SDL_Rect bars[4] = {{0, 0, ws->w, y0},
                                  {0, y1, ws->w, ws->h - y1},
                                  {0, y0, x0, y1 - y0},
                                  {x1, y0, ws->w - x1, y1 - y0}};
        const Uint32 black = SDL_MapRGB(ws->format, 0, 0, 0);
        for (const SDL_Rect& bar : bars)
            if (bar.w > 0 && bar.h > 0) SDL_FillRect(ws, &bar, black);
        if (m_Surface == m_View && ws == m_Shown) {
            // Drawn in place.
        } else if (LikeCanvas(ws)) {
            m_Scaler.Scale(m_Surface, ws, out);
        } else {
            SDL_Rect to = out; // another layout of pixels: SDL converts as it scales
            SDL_BlitScaled(m_Surface, nullptr, ws, &to);
        }
        DrawOverlayOnSurface(ws);
        SDL_UpdateWindowSurface(m_Window);
    }

    // The canvas letterboxed into the window.
    void Present(SDL_Renderer* to) {
        SDL_RenderSetClipRect(to, nullptr);
        SDL_SetRenderDrawColor(to, 0, 0, 0, 255);
        SDL_RenderClear(to);
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(to, &w, &h);
        const RectF vp = LetterboxViewport(float(w), float(h));
        const SDL_FRect dst{vp.x, vp.y, vp.w, vp.h};
        SDL_RenderCopyF(to, m_CanvasTexture, nullptr, &dst);
        DrawOverlay(to, w, h);
        SDL_RenderPresent(to);
    }

    void DrawImage(std::string_view key, const RectF& drawn, float rotationDeg, Vec2 pivot, Color tint,
                   const Fill& fill) override {
        if (tint.a == 0 || drawn.w == 0.f || drawn.h == 0.f) return;
        // A negative size (a scale of -1) mirrors the image about the pivot.
        RectF dst = Scaled(drawn);
        int flip = SDL_FLIP_NONE;
        if (dst.w < 0.f) {
            dst.w = -dst.w;
            dst.x -= dst.w;
            pivot.x = 1.f - pivot.x;
            flip |= SDL_FLIP_HORIZONTAL;
        }
        if (dst.h < 0.f) {
            dst.h = -dst.h;
            dst.y -= dst.h;
            pivot.y = 1.f - pivot.y;
            flip |= SDL_FLIP_VERTICAL;
        }
        const float amount = fill.method == FillMethod::None ? 1.f : std::clamp(fill.amount, 0.f, 1.f);
        if (amount <= 0.f) return;
        if (!Visible(dst, rotationDeg, pivot)) return;
        SdlImageCache::Found found;
        SDL_Texture* tex = m_Images->Get(key, dst.w, dst.h, &found);
        const bool opaque = found.opaque;
        if (!tex) {
            Settle();
            DrawQuad(dst, rotationDeg, pivot, Color{MAGENTA.r, MAGENTA.g, MAGENTA.b, tint.a});
            return;
        }
        SDL_SetTextureBlendMode(tex, opaque && tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(tex, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(tex, tint.a);
        ++m_Stats.drawCalls;

        if (fill.method == FillMethod::Radial360 && amount < 1.f) {
            Settle();
            DrawRadial(tex, dst, rotationDeg, pivot, tint, fill, amount);
            return;
        }
        int tw = 0, th = 0;
        SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
        SDL_Rect src{0, 0, tw, th};
        SDL_FRect out{dst.x, dst.y, dst.w, dst.h};
        if (fill.method == FillMethod::Horizontal && amount < 1.f) {
            src.w = std::max(1, int(std::lround(float(tw) * amount)));
            out.w = dst.w * amount;
            if (fill.origin == 1) {
                src.x = tw - src.w;
                out.x = dst.x + dst.w - out.w;
            }
        } else if (fill.method == FillMethod::Vertical && amount < 1.f) {
            src.h = std::max(1, int(std::lround(float(th) * amount)));
            out.h = dst.h * amount;
            if (fill.origin != 1) { // from the bottom
                src.y = th - src.h;
                out.y = dst.y + dst.h - out.h;
            }
        }
        // The crop was taken in the image's own space; a mirrored image shows it mirrored.
        if (flip & SDL_FLIP_HORIZONTAL) out.x = dst.x + dst.right() - out.x - out.w;
        if (flip & SDL_FLIP_VERTICAL) out.y = dst.y + dst.bottom() - out.y - out.h;
        const bool straight = rotationDeg == 0.f && flip == SDL_FLIP_NONE;
        if (found.pixels && m_Direct) {
            // Every pixel about to be overwritten (the world's backdrop, drawn inside the camera's
            // clip, which is the whole canvas): the clear would be wasted.
            const SDL_Rect clip = ClipRect();
            if (m_ClearPending && straight && opaque && tint == WHITE && clip.x <= 0 && clip.y <= 0 &&
                clip.x + clip.w >= m_Surface->w && clip.y + clip.h >= m_Surface->h && out.x <= 0.f &&
                out.y <= 0.f && out.x + out.w >= float(m_Surface->w) && out.y + out.h >= float(m_Surface->h))
                m_ClearPending = false;
            Settle();
            SDL_RenderFlush(m_Renderer);
            SoftDrawImage(m_Surface, ClipRect(), found.pixels, src, {out.x, out.y, out.w, out.h}, rotationDeg,
                          {dst.x + pivot.x * dst.w, dst.y + pivot.y * dst.h}, flip & SDL_FLIP_HORIZONTAL,
                          flip & SDL_FLIP_VERTICAL, tint, opaque);
        } else if (straight) {
            Settle();
            SDL_RenderCopyF(m_Renderer, tex, &src, &out);
        } else {
            Settle();
            // The pivot stays that of the whole image, even when a fill crops it.
            DrawTurned(tex, src, tw, th, out, rotationDeg, {dst.x + pivot.x * dst.w, dst.y + pivot.y * dst.h},
                       flip, tint);
        }
    }

    void DrawRect(const RectF& rect, Color c, float cornerRadius) override {
        if (c.a == 0 || rect.w <= 0.f || rect.h <= 0.f) return;
        const RectF r = Scaled(rect);
        cornerRadius *= m_Scale;
        if (!Visible(r, 0.f, {})) return;
        Settle();
        ++m_Stats.drawCalls;
        const float radius = std::min({cornerRadius, r.w * 0.5f, r.h * 0.5f});
        if (radius < 0.5f) {
            FillRect(r.x, r.y, r.w, r.h, c);
            return;
        }
        // Filled spans plus four quarter discs from a cached disc texture: every copy is 1:1, and
        // the opaque spans are plain fills.
        const int x0 = int(std::lround(r.x)), y0 = int(std::lround(r.y));
        const int x1 = int(std::lround(r.right())), y1 = int(std::lround(r.bottom()));
        const int rad = std::clamp(int(std::lround(radius)), 1, std::min(x1 - x0, y1 - y0) / 2);
        if (rad < 1) {
            FillRect(float(x0), float(y0), float(x1 - x0), float(y1 - y0), c);
            return;
        }
        FillRect(float(x0 + rad), float(y0), float(x1 - x0 - 2 * rad), float(y1 - y0), c);
        FillRect(float(x0), float(y0 + rad), float(rad), float(y1 - y0 - 2 * rad), c);
        FillRect(float(x1 - rad), float(y0 + rad), float(rad), float(y1 - y0 - 2 * rad), c);
        const Disc* disc = DiscFor(rad);
        if (!disc) return;
        const int corners[4][4] = {
            {0, 0, x0, y0}, {rad, 0, x1 - rad, y0}, {0, rad, x0, y1 - rad}, {rad, rad, x1 - rad, y1 - rad}};
        if (m_Direct) {
            // SDL's own tinted copy goes through its slowest generic blitter.
            SDL_RenderFlush(m_Renderer);
            for (const auto& k : corners)
                SoftDrawImage(m_Surface, ClipRect(), disc->pixels, {k[0], k[1], rad, rad},
                              {float(k[2]), float(k[3]), float(rad), float(rad)}, 0.f, {}, false, false, c,
                              false);
            return;
        }
        SDL_SetTextureColorMod(disc->texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(disc->texture, c.a);
        for (const auto& k : corners) {
            const SDL_Rect src{k[0], k[1], rad, rad};
            const SDL_Rect out{k[2], k[3], rad, rad};
            SDL_RenderCopy(m_Renderer, disc->texture, &src, &out);
        }
    }

    void DrawLine(Vec2 a, Vec2 b, float width, Color c) override {
        if (c.a == 0 || width <= 0.f) return;
        a = Scaled(a);
        b = Scaled(b);
        width *= m_Scale;
        const Vec2 d = b - a;
        const float len = std::sqrt(d.x * d.x + d.y * d.y);
        if (len <= 0.f) return;
        Settle();
        ++m_Stats.drawCalls;
        const Vec2 n{-d.y / len * width * 0.5f, d.x / len * width * 0.5f};
        const SDL_Color col = ToSdl(c);
        m_Verts.clear();
        m_Verts.push_back({{a.x + n.x, a.y + n.y}, col, {0, 0}});
        m_Verts.push_back({{b.x + n.x, b.y + n.y}, col, {0, 0}});
        m_Verts.push_back({{b.x - n.x, b.y - n.y}, col, {0, 0}});
        m_Verts.push_back({{a.x - n.x, a.y - n.y}, col, {0, 0}});
        static constexpr int QUAD[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(m_Renderer, nullptr, m_Verts.data(), 4, QUAD, 6);
    }

    void DrawPolygon(std::span<const Vertex> vertices, std::span<const int> indices) override {
        if (vertices.size() < 3) return;
        for (int i : indices) {
            if (i < 0 || size_t(i) >= vertices.size()) {
                Log::Error("gfx: DrawPolygon index out of range; polygon skipped");
                return;
            }
        }
        Settle();
        ++m_Stats.drawCalls;
        m_Verts.clear();
        for (const Vertex& v : vertices)
            m_Verts.push_back({{v.pos.x * m_ScaleX, v.pos.y * m_ScaleY}, ToSdl(v.color), {0, 0}});
        const int count = indices.empty() ? int(m_Verts.size() / 3 * 3) : int(m_Verts.size());
        SDL_RenderGeometry(m_Renderer, nullptr, m_Verts.data(), count,
                           indices.empty() ? nullptr : indices.data(), int(indices.size() / 3 * 3));
    }

    void DrawText(std::string_view richText, const TextStyle& style, const RectF& box) override {
        Settle();
        TextStyle drawn = style;
        drawn.size *= m_Scale;
        drawn.outlineWidth *= m_Scale;
        if (m_Direct) {
            const SDL_Rect clip = ClipRect();
            m_Text->Draw(richText, drawn, Scaled(box), &clip);
        } else {
            m_Text->Draw(richText, drawn, Scaled(box));
        }
    }

    Vec2 MeasureText(std::string_view richText, const TextStyle& style, float wrapWidth) override {
        return m_Text->Measure(richText, style, wrapWidth);
    }

    Vec2 ImageSize(std::string_view key) override { return m_Images->NaturalSize(key); }

    void PushClip(const RectF& canvasRect) override {
        const RectF rect = Scaled(canvasRect);
        SDL_Rect r{int(std::floor(rect.x)), int(std::floor(rect.y)), int(std::ceil(rect.w)),
                   int(std::ceil(rect.h))};
        if (!m_Clips.empty()) {
            SDL_Rect both{};
            if (!SDL_IntersectRect(&m_Clips.back(), &r, &both)) both = {r.x, r.y, 0, 0};
            r = both;
        }
        m_Clips.push_back(r);
        ApplyClip();
    }

    void PopClip() override {
        if (m_Clips.empty()) {
            Log::Warning("gfx: PopClip without PushClip");
            return;
        }
        m_Clips.pop_back();
        ApplyClip();
    }

    void PollEvents(EventSink& sink) override {
        if (!m_Window) return;
        if (!m_DisplayLost) {
            SDL_Event ev;
            while (SDL_PollEvent(&ev))
                if (!m_Overlay || !m_Overlay->ProcessEvent(ev)) Dispatch(ev, sink);
            if (m_FramePolls > 0) FitFrame();
        }
        if (!m_DisplayLost && xWatch().lost) {
            m_DisplayLost = true;
            SetSuspended(true); // nothing more to draw on
            Log::Warning("gfx: the display or the window is gone; leaving as from a closed window");
        }
        if (m_DisplayLost) sink.OnCloseRequested();
    }

    bool SavePng(const std::string& path) override {
        if (m_InFrame) Log::Warning("gfx: SavePng called inside a frame; the picture is unfinished");
        SDL_Surface* shot = m_Surface;
        if (shot && (shot->w != CANVAS_WIDTH || shot->h != CANVAS_HEIGHT)) {
            // Drawn smaller in the window: the picture brought back to the canvas's size.
            shot =
                SDL_CreateRGBSurfaceWithFormat(0, CANVAS_WIDTH, CANVAS_HEIGHT, 32, SDL_PIXELFORMAT_ARGB8888);
            if (!shot) return Fail("cannot create the screenshot surface");
            SoftScaler().Scale(m_Surface, shot, {0, 0, CANVAS_WIDTH, CANVAS_HEIGHT});
        } else if (!shot) {
            shot = SDL_CreateRGBSurfaceWithFormat(0, m_TexSize.w, m_TexSize.h, 32, SDL_PIXELFORMAT_ARGB8888);
            if (!shot) return Fail("cannot create the screenshot surface");
            SDL_Texture* previous = SDL_GetRenderTarget(m_Renderer);
            SDL_SetRenderTarget(m_Renderer, m_CanvasTexture);
            const int rc = SDL_RenderReadPixels(m_Renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels,
                                                shot->pitch);
            SDL_SetRenderTarget(m_Renderer, previous);
            if (rc != 0) {
                SDL_FreeSurface(shot);
                return Fail("cannot read the frame back");
            }
            if (shot->w != CANVAS_WIDTH || shot->h != CANVAS_HEIGHT) {
                SDL_Surface* full = SDL_CreateRGBSurfaceWithFormat(0, CANVAS_WIDTH, CANVAS_HEIGHT, 32,
                                                                   SDL_PIXELFORMAT_ARGB8888);
                if (full) SoftScaler().Scale(shot, full, {0, 0, CANVAS_WIDTH, CANVAS_HEIGHT});
                SDL_FreeSurface(shot);
                if (!full) return Fail("cannot create the screenshot surface");
                shot = full;
            }
        }
        const int rc = IMG_SavePNG(shot, path.c_str());
        if (shot != m_Surface) SDL_FreeSurface(shot);
        if (rc != 0) {
            Log::Error(fmt::format("gfx: cannot save '{}': {}", path, IMG_GetError()));
            return false;
        }
        return true;
    }

    void SetResolution(int width, int height) override {
        m_Want = {std::clamp(width, 1, MAX_RESOLUTION), std::clamp(height, 1, MAX_RESOLUTION)};
    }

    Size drawnSize() const override { return {TargetWidth(), TargetHeight()}; }

    void SetTextInput(bool on, const RectF& rect) override {
        if (!on) {
            SDL_StopTextInput();
            return;
        }
        if (m_Window) {
            int w = 0, h = 0;
            SDL_GetWindowSize(m_Window, &w, &h);
            const Vec2 a = CanvasToWindow({rect.x, rect.y}, float(w), float(h));
            const Vec2 b = CanvasToWindow({rect.right(), rect.bottom()}, float(w), float(h));
            SDL_Rect r{int(a.x), int(a.y), std::max(1, int(b.x - a.x)), std::max(1, int(b.y - a.y))};
            SDL_SetTextInputRect(&r);
        }
        SDL_StartTextInput();
    }

    void SetFullScreen(bool on) override {
        if (!m_Window || m_DisplayLost) return;
        const bool now = (SDL_GetWindowFlags(m_Window) & SDL_WINDOW_FULLSCREEN) != 0;
        if (now == on) return;
        Log::Info(fmt::format("gfx: full screen {}", on ? "on" : "off"));
        if (SDL_SetWindowFullscreen(m_Window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
            Log::Warning(
                fmt::format("gfx: cannot turn full screen {}: {}", on ? "on" : "off", SDL_GetError()));
            return;
        }
        // X without a window manager (and the offscreen driver) leaves full screen at the
        // display's size, which the next report would keep as the windowed size: the window is
        // given back the size it had (its place comes back by itself).
        int w = 0, h = 0;
        SDL_GetWindowSize(m_Window, &w, &h);
        if (!on && !(SDL_GetWindowFlags(m_Window) & SDL_WINDOW_MAXIMIZED) &&
            (w != m_Place.width || h != m_Place.height))
            SDL_SetWindowSize(m_Window, m_Place.width, m_Place.height);
    }

    const char* drawingPath() const override {
        if (!m_Window) return "offscreen";
        return m_ShowOnSurface ? "software window" : "gpu";
    }

  private:
    struct Disc {
        int radius = 0;
        SDL_Texture* texture = nullptr;
        SDL_Surface* pixels = nullptr;
    };
    static constexpr std::size_t MAX_DISCS = 48;

    // The window's renderer: the GPU's where there is one, else SDL's software renderer, which then
    // only shows the canvas we draw.
    SDL_Renderer* MakeWindowRenderer() {
        const char* video = SDL_GetCurrentVideoDriver();
        const std::string_view system = video ? video : "";
        // Where windows have a plain framebuffer, a software window shows through it rather than
        // through a GL texture (which, on a GL that runs on the CPU, costs more than our drawing).
        if (system == "x11" || system == "offscreen" || system == "windows" || system == "cocoa")
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        constexpr Uint32 GPU =
            SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | SDL_RENDERER_PRESENTVSYNC;
        SDL_Renderer* gpu = SDL_CreateRenderer(m_Window, -1, GPU);
        if (!gpu) {
            Log::Warning(
                fmt::format("gfx: no accelerated renderer ({}); drawing in software", SDL_GetError()));
            return SDL_CreateRenderer(m_Window, -1, SDL_RENDERER_SOFTWARE);
        }
        if (SDL_GetHint(SDL_HINT_RENDER_DRIVER)) return gpu; // the player's choice stands
        const std::string cpuGl = CpuGlDriver(gpu);
        if (cpuGl.empty()) return gpu;
        SDL_DestroyRenderer(gpu);
        if (SDL_Renderer* software = SDL_CreateRenderer(m_Window, -1, SDL_RENDERER_SOFTWARE)) {
            Log::Info(fmt::format("gfx: the GL driver '{}' draws on the CPU; drawing in software", cpuGl));
            return software;
        }
        return SDL_CreateRenderer(m_Window, -1, GPU); // no software window on this system
    }

    // The 9:16 part of the resolution asked for, in whole pixels.
    static Size DrawnFor(Size want) {
        const RectF fit = LetterboxViewport(float(want.w), float(want.h));
        return {std::max(1, int(std::lround(fit.w))), std::max(1, int(std::lround(fit.h)))};
    }

    // A new resolution asked for since the last frame takes effect here, before anything is drawn,
    // so no frame is ever shown half at one size and half at another.
    void ApplyResolution() {
        const Size drawn = DrawnFor(m_Want);
        if (m_ShowOnSurface) {
            m_DrawFor = drawn;
            Retarget();
            return;
        }
        if (drawn == m_DrawFor) return;
        const Size before = m_DrawFor;
        m_DrawFor = drawn;
        const bool ok = m_CanvasTexture ? MakeCanvasTexture() : DrawIntoCanvas();
        if (!ok) m_DrawFor = before; // kept on the old size; asked again only by a new resolution
    }

    // The frame drawn into our own ARGB8888 canvas at the resolution asked for (offscreen, or a
    // software window shown larger than it). A canvas of another size is replaced; the old one
    // stays when no new one can be had.
    bool DrawIntoCanvas() {
        const Size want = m_DrawFor;
        if (!m_Canvas || m_Canvas->w != want.w || m_Canvas->h != want.h) {
            SDL_Surface* canvas =
                SDL_CreateRGBSurfaceWithFormat(0, want.w, want.h, 32, SDL_PIXELFORMAT_ARGB8888);
            if (!canvas) {
                Fail("cannot create the canvas surface");
                if (!m_Canvas) return false;
                m_DrawFor = {m_Canvas->w, m_Canvas->h};
            } else {
                if (m_Surface == m_Canvas) DropRenderer(); // before the surface it draws into
                if (m_Canvas) SDL_FreeSurface(m_Canvas);
                m_Canvas = canvas;
            }
        } else if (m_Surface == m_Canvas && m_Renderer) {
            return true;
        }
        return DrawInto(m_Canvas, float(m_Canvas->w) / float(CANVAS_WIDTH),
                        float(m_Canvas->h) / float(CANVAS_HEIGHT));
    }

    // The GPU's canvas texture at the resolution asked for: every draw scaled from canvas units,
    // images rasterised and texts laid out at that size. The old texture stays when no new one
    // can be had.
    bool MakeCanvasTexture() {
        SDL_Texture* t = SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                           m_DrawFor.w, m_DrawFor.h);
        if (!t) return Fail("cannot create the canvas texture");
        if (m_CanvasTexture) SDL_DestroyTexture(m_CanvasTexture);
        m_CanvasTexture = t;
        m_TexSize = m_DrawFor;
        m_ScaleX = float(m_TexSize.w) / float(CANVAS_WIDTH);
        m_ScaleY = float(m_TexSize.h) / float(CANVAS_HEIGHT);
        m_Scale = std::min(m_ScaleX, m_ScaleY);
        SDL_SetRenderTarget(m_Renderer, m_CanvasTexture);
        if (m_Images) m_Images->SetDrawScale(m_Scale);
        if (m_Text) {
            m_Text->SetDrawScale(m_Scale);
            m_Text->SetBudget(TextBudget());
        }
        return true;
    }

    // The window at its remembered size and place, fitted to the displays connected now; without
    // one, at the size asked for, centred.
    bool OpenWindow(const SdlRendererOptions& o) {
        WindowPlace at;
        at.width = std::max(1, o.windowWidth);
        at.height = std::max(1, o.windowHeight);
        if (o.place) at = FitToDisplays(*o.place, Displays());
        if (o.place && !(at == *o.place))
            Log::Info(fmt::format("gfx: the remembered window {}x{} at ({}, {}) does not fit the displays; "
                                  "opening {}x{} at ({}, {})",
                                  o.place->width, o.place->height, o.place->x, o.place->y, at.width,
                                  at.height, at.x, at.y));
        const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        m_Window =
            SDL_CreateWindow(o.windowTitle.c_str(), at.positioned ? at.x : int(SDL_WINDOWPOS_CENTERED),
                             at.positioned ? at.y : int(SDL_WINDOWPOS_CENTERED), at.width, at.height, flags);
        if (!m_Window) return Fail("cannot open the window");
        // Opened windowed first, so that leaving full screen comes back to the remembered window.
        if (at.fullScreen) SDL_SetWindowFullscreen(m_Window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        m_Place = at;
        if (o.place && !at.fullScreen) m_FramePolls = FRAME_POLLS;
        if (SDL_Surface* icon = MakeWindowIcon(o.assetsRoot)) {
            SDL_SetWindowIcon(m_Window, icon);
            SDL_FreeSurface(icon);
        }
        return true;
    }

    static std::vector<PixelRect> Displays() {
        std::vector<PixelRect> displays;
        for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
            SDL_Rect r{};
            if (SDL_GetDisplayUsableBounds(i, &r) == 0 || SDL_GetDisplayBounds(i, &r) == 0)
                displays.push_back({r.x, r.y, r.w, r.h});
        }
        return displays;
    }

    // A remembered window was fitted to the displays by its inside: the window manager's frame
    // around it, known once it has taken the window, may still hang off the display (a window of
    // the display's size loses its bottom edge under it). The frame is fitted once it is known.
    void FitFrame() {
        --m_FramePolls;
        int top = 0, left = 0, bottom = 0, right = 0;
        if (SDL_GetWindowBordersSize(m_Window, &top, &left, &bottom, &right) != 0 ||
            (top | left | bottom | right) == 0)
            return;
        m_FramePolls = 0;
        if (SDL_GetWindowFlags(m_Window) &
            (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED))
            return;
        int x = 0, y = 0, w = 0, h = 0;
        SDL_GetWindowPosition(m_Window, &x, &y);
        SDL_GetWindowSize(m_Window, &w, &h);
        const WindowPlace frame{x - left, y - top, w + left + right, h + top + bottom, true, false};
        const WindowPlace fitted = FitToDisplays(frame, Displays());
        if (fitted == frame) return;
        const int innerW = std::max(1, fitted.width - left - right);
        const int innerH = std::max(1, fitted.height - top - bottom);
        Log::Info(fmt::format("gfx: the window's frame hangs off the display; {}x{} at ({}, {})", innerW,
                              innerH, fitted.x, fitted.y));
        SDL_SetWindowSize(m_Window, innerW, innerH);
        SDL_SetWindowPosition(m_Window, fitted.x + left, fitted.y + top);
    }

    // The window's place as it stands; its windowed size and place are kept while full screen.
    // Told to the sink after a move, a resize or a change of full screen.
    void ReportPlace(EventSink& sink) {
        const Uint32 flags = SDL_GetWindowFlags(m_Window);
        WindowPlace p = m_Place;
        p.fullScreen = (flags & SDL_WINDOW_FULLSCREEN) != 0;
        if (!p.fullScreen && !(flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED))) {
            SDL_GetWindowPosition(m_Window, &p.x, &p.y);
            SDL_GetWindowSize(m_Window, &p.width, &p.height);
            // A window is opened at the place of its frame, and SDL tells that of its inside: kept
            // as the inside, it would creep down by a title bar each run.
            int top = 0, left = 0, bottom = 0, right = 0;
            if (SDL_GetWindowBordersSize(m_Window, &top, &left, &bottom, &right) == 0) {
                p.x -= left;
                p.y -= top;
            }
            p.positioned = true;
        }
        if (p == m_Place) return;
        m_Place = p;
        sink.OnWindowPlaceChanged(p);
    }

    // The frame drawn into target (scaleX by scaleY of its pixels to a canvas pixel) by a
    // software renderer over it and our own kernels.
    bool DrawInto(SDL_Surface* target, float scaleX, float scaleY) {
        DropRenderer();
        m_Surface = target;
        m_ScaleX = scaleX;
        m_ScaleY = scaleY;
        m_Scale = std::min(scaleX, scaleY);
        m_Renderer = SDL_CreateSoftwareRenderer(target);
        if (!m_Renderer) return Fail("cannot create the software renderer");
        SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_BLEND);
        MakeCaches();
        return true;
    }

    // The caches hold textures of the renderer that draws, so they are made with it. A canvas of
    // our own (offscreen, or a window without a GPU) is a plain surface: images and texts are
    // drawn straight into it.
    void MakeCaches() {
        m_Direct =
            m_Surface && m_Surface->format->format == SDL_PIXELFORMAT_ARGB8888 && !SDL_MUSTLOCK(m_Surface);
        m_Images = std::make_unique<SdlImageCache>(m_Renderer, m_Options.assetsRoot,
                                                   m_Options.imageBudgetBytes, m_Stats, m_Direct);
        m_Text = std::make_unique<SdlTextCache>(m_Renderer, m_Fonts, m_Options.textBudgetBytes, m_Stats);
        if (m_Direct) m_Text->SetDirectCanvas(m_Surface);
        m_Images->SetDrawScale(m_Scale);
        m_Text->SetDrawScale(m_Scale);
        m_Text->SetBudget(TextBudget());
    }

    // Texts drawn larger take more bytes each: the budget grows with their area, so that high
    // quality keeps as many texts as the canvas size does instead of rendering them again.
    std::size_t TextBudget() const {
        const double area = std::max(1.0, double(m_Scale) * double(m_Scale));
        return std::size_t(double(m_Options.textBudgetBytes) * area);
    }

    void DropRenderer() {
        if (m_Overlay) m_Overlay->Unbind();
        m_Text.reset();
        m_Images.reset();
        DropDiscs();
        if (m_Renderer) SDL_DestroyRenderer(m_Renderer);
        m_Renderer = nullptr;
    }

    // The developer's overlay over the finished frame, at the target's own size (the window's, or
    // the canvas offscreen). No ImGui frame at all while nothing shows it.
    void DrawOverlay(SDL_Renderer* to, int w, int h, SDL_Surface* direct = nullptr) {
        if (!Overlay::shown()) {
            if (m_Overlay) m_Overlay->Skip();
            return;
        }
        if (!m_Overlay) m_Overlay = std::make_unique<ImGuiLayer>(m_Window, m_Fonts.regular);
        m_Overlay->Draw(to, w, h, direct);
    }

    // Without a GPU the overlay is drawn into the window's surface by a software renderer of its
    // own, over the letterbox too; a new surface (a resize) gets a new one.
    void DrawOverlayOnSurface(SDL_Surface* ws) {
        if (!Overlay::shown()) {
            if (m_Overlay) m_Overlay->Skip();
            return;
        }
        if (ws != m_OverlaySurface || !m_OverlayRenderer) {
            if (m_Overlay) m_Overlay->Unbind();
            if (m_OverlayRenderer) SDL_DestroyRenderer(m_OverlayRenderer);
            m_OverlayRenderer = SDL_CreateSoftwareRenderer(ws);
            m_OverlaySurface = ws;
            if (!m_OverlayRenderer) {
                Fail("cannot draw the overlay into the window's surface");
                return;
            }
        }
        DrawOverlay(m_OverlayRenderer, ws->w, ws->h, ws);
        SDL_RenderFlush(m_OverlayRenderer);
    }

    // Canvas coordinates to the pixels drawn into (the same, unless drawn smaller in a window).
    RectF Scaled(const RectF& r) const {
        return {r.x * m_ScaleX, r.y * m_ScaleY, r.w * m_ScaleX, r.h * m_ScaleY};
    }
    Vec2 Scaled(Vec2 p) const { return {p.x * m_ScaleX, p.y * m_ScaleY}; }
    bool scaled() const { return m_ScaleX != 1.f || m_ScaleY != 1.f; }

    int TargetWidth() const { return m_Surface ? m_Surface->w : m_TexSize.w; }
    int TargetHeight() const { return m_Surface ? m_Surface->h : m_TexSize.h; }

    bool Fail(std::string_view what) {
        Log::Error(fmt::format("gfx: {}: {}", what, SDL_GetError()));
        return false;
    }

    // The frame's clear, if no draw has made it needless yet.
    void Settle() {
        if (!m_ClearPending) return;
        m_ClearPending = false;
        SDL_RenderSetClipRect(m_Renderer, nullptr);
        SDL_SetRenderDrawColor(m_Renderer, m_Clear.r, m_Clear.g, m_Clear.b, m_Clear.a);
        SDL_RenderClear(m_Renderer);
        ApplyClip();
    }

    void ApplyClip() {
        if (m_Clips.empty())
            SDL_RenderSetClipRect(m_Renderer, nullptr);
        else
            SDL_RenderSetClipRect(m_Renderer, &m_Clips.back());
    }

    // Work that would land wholly outside the canvas or the clip is skipped before it costs.
    bool Visible(const RectF& r, float rotationDeg, Vec2 pivot) const {
        float left = r.x, top = r.y, right = r.right(), bottom = r.bottom();
        if (rotationDeg != 0.f) {
            // Any turn stays inside the circle about the pivot through the farthest corner.
            const Vec2 about{r.x + pivot.x * r.w, r.y + pivot.y * r.h};
            const float dx = std::max(about.x - r.x, r.right() - about.x);
            const float dy = std::max(about.y - r.y, r.bottom() - about.y);
            const float reach = std::sqrt(dx * dx + dy * dy);
            left = about.x - reach;
            right = about.x + reach;
            top = about.y - reach;
            bottom = about.y + reach;
        }
        float cl = 0.f, ct = 0.f, cr = float(TargetWidth()), cb = float(TargetHeight());
        if (!m_Clips.empty()) {
            const SDL_Rect& c = m_Clips.back();
            cl = float(c.x);
            ct = float(c.y);
            cr = float(c.x + c.w);
            cb = float(c.y + c.h);
        }
        return right > cl && left < cr && bottom > ct && top < cb;
    }

    SDL_Rect ClipRect() const {
        return m_Clips.empty() ? SDL_Rect{0, 0, TargetWidth(), TargetHeight()} : m_Clips.back();
    }

    // Opaque fills overwrite: the software renderer blends every pixel otherwise, even at full alpha.
    void FillRect(float x, float y, float w, float h, Color c) {
        if (w <= 0.f || h <= 0.f) return;
        if (m_Direct) {
            SDL_RenderFlush(m_Renderer);
            if (scaled()) {
                // Edges rounded to the nearest pixel boundary, so that rectangles that meet on the
                // canvas still meet, and one that ends at the canvas's edge ends at the window's.
                SoftBlendFill(m_Surface, ClipRect(), int(std::lround(x)), int(std::lround(y)),
                              int(std::lround(x + w)), int(std::lround(y + h)), c);
                return;
            }
            // The same pixels SDL's fill covers: the rectangle's corners truncated.
            SoftBlendFill(m_Surface, ClipRect(), int(x), int(y), int(x) + int(w), int(y) + int(h), c);
            return;
        }
        SDL_SetRenderDrawColor(m_Renderer, c.r, c.g, c.b, c.a);
        if (c.a == 255) SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_NONE);
        const SDL_FRect fr{x, y, w, h};
        SDL_RenderFillRectF(m_Renderer, &fr);
        if (c.a == 255) SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_BLEND);
    }

    // A white disc, edges antialiased; its quarters are the corners of rounded rectangles.
    const Disc* DiscFor(int radius) {
        for (const Disc& d : m_Discs)
            if (d.radius == radius) return &d;
        if (m_Discs.size() >= MAX_DISCS) { // sizes tweening through many radii: start over
            DropDiscs();
        }
        const int size = radius * 2;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!s) return nullptr;
        constexpr int SUB = 4; // samples per axis for the edge coverage
        for (int y = 0; y < size; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < size; ++x) {
                int inside = 0;
                for (int sy = 0; sy < SUB; ++sy)
                    for (int sx = 0; sx < SUB; ++sx) {
                        const float px = float(x) + (float(sx) + 0.5f) / SUB - float(radius);
                        const float py = float(y) + (float(sy) + 0.5f) / SUB - float(radius);
                        inside += px * px + py * py <= float(radius * radius) ? 1 : 0;
                    }
                const Uint32 a = Uint32(inside * 255 / (SUB * SUB));
                row[x] = (a << 24) | 0x00ffffffu;
            }
        }
        SDL_Texture* t = SDL_CreateTextureFromSurface(m_Renderer, s);
        if (!t) {
            SDL_FreeSurface(s);
            return nullptr;
        }
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        m_Discs.push_back({radius, t, s});
        return &m_Discs.back();
    }

    void DropDiscs() {
        for (const Disc& d : m_Discs) {
            SDL_DestroyTexture(d.texture);
            SDL_FreeSurface(d.pixels);
        }
        m_Discs.clear();
    }

    // A turned or mirrored copy as two textured triangles: the software renderer's own turned
    // copy builds a rotated surface on every call.
    void DrawTurned(SDL_Texture* tex, const SDL_Rect& src, int tw, int th, const SDL_FRect& out,
                    float rotationDeg, Vec2 about, int flip, Color tint) {
        float u0 = float(src.x) / float(tw), u1 = float(src.x + src.w) / float(tw);
        float v0 = float(src.y) / float(th), v1 = float(src.y + src.h) / float(th);
        if (flip & SDL_FLIP_HORIZONTAL) std::swap(u0, u1);
        if (flip & SDL_FLIP_VERTICAL) std::swap(v0, v1);
        const float rad = rotationDeg * std::numbers::pi_v<float> / 180.f;
        const float cs = std::cos(rad), sn = std::sin(rad);
        const SDL_Color col = ToSdl(tint);
        const Vec2 corners[4] = {
            {out.x, out.y}, {out.x + out.w, out.y}, {out.x + out.w, out.y + out.h}, {out.x, out.y + out.h}};
        const float us[4] = {u0, u1, u1, u0};
        const float vs[4] = {v0, v0, v1, v1};
        m_Verts.clear();
        for (int i = 0; i < 4; ++i) {
            const Vec2 p = Rotate(corners[i], about, cs, sn);
            m_Verts.push_back({{p.x, p.y}, col, {us[i], vs[i]}});
        }
        // Geometry takes the colour from the vertices; the texture modulation is for copies.
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
        static constexpr int QUAD[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(m_Renderer, tex, m_Verts.data(), 4, QUAD, 6);
    }

    static Vec2 Rotate(Vec2 p, Vec2 about, float cs, float sn) {
        const Vec2 d = p - about;
        return {about.x + d.x * cs - d.y * sn, about.y + d.x * sn + d.y * cs};
    }

    void DrawQuad(const RectF& r, float rotationDeg, Vec2 pivot, Color c) {
        const Vec2 about{r.x + pivot.x * r.w, r.y + pivot.y * r.h};
        const float rad = rotationDeg * std::numbers::pi_v<float> / 180.f;
        const float cs = std::cos(rad), sn = std::sin(rad);
        const Vec2 corners[4] = {{r.x, r.y}, {r.right(), r.y}, {r.right(), r.bottom()}, {r.x, r.bottom()}};
        m_Verts.clear();
        for (const Vec2& p : corners) {
            const Vec2 q = Rotate(p, about, cs, sn);
            m_Verts.push_back({{q.x, q.y}, ToSdl(c), {0, 0}});
        }
        static constexpr int QUAD[6] = {0, 1, 2, 0, 2, 3};
        ++m_Stats.drawCalls;
        SDL_RenderGeometry(m_Renderer, nullptr, m_Verts.data(), 4, QUAD, 6);
    }

    // The part of the image swept from the origin direction, as a fan around the image centre.
    void DrawRadial(SDL_Texture* tex, const RectF& dst, float rotationDeg, Vec2 pivot, Color tint,
                    const Fill& fill, float amount) {
        RadialOutline(dst.w, dst.h, fill, amount, m_Outline);

        const Vec2 centre = dst.center();
        const Vec2 about{dst.x + pivot.x * dst.w, dst.y + pivot.y * dst.h};
        const float rad = rotationDeg * std::numbers::pi_v<float> / 180.f;
        const float cs = std::cos(rad), sn = std::sin(rad);
        const SDL_Color col = ToSdl(tint);
        auto vertex = [&](Vec2 local) {
            const Vec2 p = Rotate(centre + local, about, cs, sn);
            return SDL_Vertex{
                {p.x, p.y},
                col,
                {std::clamp(0.5f + local.x / dst.w, 0.f, 1.f), std::clamp(0.5f + local.y / dst.h, 0.f, 1.f)}};
        };
        m_Verts.clear();
        m_Indices.clear();
        m_Verts.push_back(vertex({0.f, 0.f}));
        for (const Vec2& p : m_Outline)
            m_Verts.push_back(vertex(p));
        for (int i = 1; i + 1 < int(m_Verts.size()); ++i) {
            m_Indices.push_back(0);
            m_Indices.push_back(i);
            m_Indices.push_back(i + 1);
        }
        // Geometry takes the colour from the vertices; the texture modulation is for copies.
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
        SDL_RenderGeometry(m_Renderer, tex, m_Verts.data(), int(m_Verts.size()), m_Indices.data(),
                           int(m_Indices.size()));
    }

    std::optional<Vec2> ToCanvas(float x, float y, bool clamp) const {
        int w = 0, h = 0;
        SDL_GetWindowSize(m_Window, &w, &h);
        return WindowToCanvas({x, y}, float(w), float(h), clamp);
    }

    void Pointer(int kind, int id, float x, float y, EventSink& sink) {
        // kind: 0 down, 1 move, 2 up. A press in the bars is dropped, and so is its release.
        const int slot = std::clamp(id, 0, MAX_POINTERS - 1);
        if (kind == 0) {
            const auto p = ToCanvas(x, y, false);
            if (!p) return;
            m_Held[slot] = true;
            sink.OnPointerDown(*p, id);
            return;
        }
        if (!m_Held[slot]) return;
        const auto p = ToCanvas(x, y, true);
        if (!p) return;
        if (kind == 1) {
            sink.OnPointerMove(*p, id);
        } else {
            m_Held[slot] = false;
            sink.OnPointerUp(*p, id);
        }
    }

    void Dispatch(const SDL_Event& ev, EventSink& sink) {
        switch (ev.type) {
        case SDL_QUIT:
            sink.OnCloseRequested();
            break;
        case SDL_WINDOWEVENT:
            switch (ev.window.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                sink.OnFocusChanged(true);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                sink.OnFocusChanged(false);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                m_Minimized = true;
                sink.OnMinimizedChanged(true);
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                if (m_Minimized) {
                    m_Minimized = false;
                    sink.OnMinimizedChanged(false);
                }
                ReportPlace(sink);
                break;
            case SDL_WINDOWEVENT_MOVED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                ReportPlace(sink);
                break;
            case SDL_WINDOWEVENT_CLOSE:
                sink.OnCloseRequested();
                break;
            default:
                break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
            Pointer(ev.type == SDL_MOUSEBUTTONDOWN ? 0 : 2, 0, float(ev.button.x), float(ev.button.y), sink);
            break;
        case SDL_MOUSEMOTION:
            if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
            Pointer(1, 0, float(ev.motion.x), float(ev.motion.y), sink);
            break;
        case SDL_MOUSEWHEEL: {
            if (ev.wheel.which == SDL_TOUCH_MOUSEID) break;
            // At the pointer, in canvas pixels like the buttons; none over the letterbox bars.
            const auto p = ToCanvas(float(ev.wheel.mouseX), float(ev.wheel.mouseY), false);
            if (!p) break;
            const float flip = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
            sink.OnWheel(*p, {ev.wheel.preciseX * flip, ev.wheel.preciseY * flip});
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int w = 0, h = 0;
            SDL_GetWindowSize(m_Window, &w, &h);
            const int kind = ev.type == SDL_FINGERDOWN ? 0 : ev.type == SDL_FINGERMOTION ? 1 : 2;
            const int id = int(ev.tfinger.fingerId % (MAX_POINTERS - 1)) + 1;
            Pointer(kind, id, ev.tfinger.x * float(w), ev.tfinger.y * float(h), sink);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
            if (m_Gamepads) m_Gamepads->Handle(ev, &sink);
            break;
        case SDL_KEYDOWN: {
            if (ev.key.repeat) break;
            const SDL_Keycode sym = ev.key.keysym.sym;
            const bool enter = sym == SDLK_RETURN || sym == SDLK_KP_ENTER;
            if (enter && (ev.key.keysym.mod & KMOD_ALT)) {
                sink.OnFullScreenToggled(); // the Enter belongs to the shortcut, not to the game
                break;
            }
            if (sym == SDLK_F11) sink.OnFullScreenToggled();
            if (const auto key = ToKey(sym)) sink.OnKeyDown(*key);
            break;
        }
        case SDL_KEYUP: {
            // Held keys repeat in the game, so each needs its release (SDL sends them for the keys
            // still down when the window loses the keyboard).
            const SDL_Keycode sym = ev.key.keysym.sym;
            if (const auto key = ToKey(sym)) sink.OnKeyUp(*key);
            break;
        }
        case SDL_TEXTINPUT:
            sink.OnTextInput(ev.text.text);
            break;
        case SDL_TEXTEDITING:
            sink.OnTextEditing(ev.edit.text, ev.edit.start);
            break;
        default:
            break;
        }
    }

    static constexpr int MAX_POINTERS = 11;
    static constexpr int MAX_RESOLUTION = 8192; // past any texture a GPU gives
    static constexpr int FRAME_POLLS = 30;      // polls to wait for the window manager's frame

    SdlRendererOptions m_Options;
    FontPaths m_Fonts;
    SDL_Window* m_Window = nullptr;
    SDL_Surface* m_Canvas = nullptr;  // our own, at canvas size
    SDL_Surface* m_View = nullptr;    // the canvas's place in the window's surface, drawn in place
    SDL_Surface* m_Surface = nullptr; // what the frame is drawn into: one of the two above
    // m_Surface pixels per canvas pixel across and down: the canvas fills the target exactly, so
    // its edges land on whole pixels (the two differ by well under a pixel over the canvas). Sizes
    // (text, corners, line widths) take the smaller.
    float m_ScaleX = 1.f, m_ScaleY = 1.f, m_Scale = 1.f;
    Size m_Want{CANVAS_WIDTH, CANVAS_HEIGHT};    // the resolution asked for
    Size m_DrawFor{CANVAS_WIDTH, CANVAS_HEIGHT}; // its 9:16 part, in force from the frame begun
    Size m_ShownFor{};                           // what the software window's target was made for
    Size m_TexSize{CANVAS_WIDTH, CANVAS_HEIGHT}; // the GPU's canvas texture
    WindowPlace m_Place;                         // as last told
    int m_FramePolls = 0;                        // polls left to fit the frame in (FitFrame)
    std::unique_ptr<SdlGamepads> m_Gamepads;
    SDL_Renderer* m_Renderer = nullptr; // draws the frame
    bool m_ShowOnSurface = false;       // a window without a GPU shows the frame through its surface
    bool m_SurfaceLost = false;
    const SDL_Surface* m_Shown = nullptr; // the window surface m_View looks into
    const void* m_ShownPixels = nullptr;
    int m_ShownW = 0, m_ShownH = 0;
    SoftScaler m_Scaler;
    SDL_Texture* m_CanvasTexture = nullptr;
    bool m_VideoInit = false;
    bool m_DisplayLost = false;
    bool m_Direct = false;
    bool m_InFrame = false;
    bool m_ClearPending = false;
    Color m_Clear{};
    bool m_Minimized = false;
    bool m_Held[MAX_POINTERS] = {};
    std::uint64_t m_Frame = 0;
    std::unique_ptr<SdlImageCache> m_Images;
    std::unique_ptr<SdlTextCache> m_Text;
    std::vector<SDL_Rect> m_Clips;
    std::vector<SDL_Vertex> m_Verts;
    std::vector<int> m_Indices;
    std::vector<Vec2> m_Outline;
    std::vector<Disc> m_Discs;
    std::unique_ptr<ImGuiLayer> m_Overlay;     // made when the overlay is first shown
    SDL_Renderer* m_OverlayRenderer = nullptr; // the software window's, over its surface
    const SDL_Surface* m_OverlaySurface = nullptr;
};

} // namespace

std::unique_ptr<Renderer> CreateSdlRenderer(const SdlRendererOptions& options) {
    auto renderer = std::make_unique<SdlRenderer>();
    if (!renderer->Init(options)) return nullptr;
    return renderer;
}

} // namespace edgefall::gfx
