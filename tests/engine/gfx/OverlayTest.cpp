/*
 * Checks that overlay panels appear over the game's frame, that their pixels match ImGui's own
 * backend, and that they keep the pointer events meant for them. A test registers a Panel with
 * Overlay for the length of a scope, and the frames drawn meanwhile call its DrawOverlay. The
 * window tests push made-up SDL events into the queue and then poll the renderer, whose Sink
 * records what got past the panel. Frames must be drawn before events are sent, since the panel
 * has to be laid out before it can cover anything.
 */
#include "engine/Overlay.h"
#include "GfxFixture.h"
#include "engine/gfx/EventSink.h"
#include "engine/gfx/FontLocator.h"
#include "engine/gfx/ImGuiLayer.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace edgefall::gfx {
namespace {

using testing::Frame;
using testing::GfxTest;

constexpr RectF PANEL_AREA{20.f, 20.f, 300.f, 90.f}; // inside what the panel below covers

class Panel final : public IOverlayDrawer {
  public:
    bool shown = true;
    // Counts the DrawOverlay calls, which lets a test prove that a hidden panel was not even asked
    // to draw.
    int passes = 0;
    bool overlayShown() const override { return shown; }
    void DrawOverlay(ImmediateUI& ui) override {
        ++passes;
        if (ui.BeginWindow("Panel", {PANEL_AREA.x, PANEL_AREA.y}, 1.f)) {
            ui.Label("A label wide enough to be seen");
            ui.Button("A button");
            ui.SameLine();
            ui.Button("Another button");
        }
        // Called whatever BeginWindow returned: as with ImGui's Begin and End, the two must pair.
        ui.EndWindow();
    }
};

// Ties the registration to a scope, so a test that leaves early through a failed ASSERT still
// takes its drawer out of Overlay. Declare it after the drawer, so that it is destroyed first.
class Registered {
  public:
    explicit Registered(IOverlayDrawer& d) : m_D(d) { Overlay::Add(&m_D); }
    ~Registered() { Overlay::Remove(&m_D); }

  private:
    IOverlayDrawer& m_D;
};

// Counts the pixels whose colour differs at all, ignoring alpha. Both frames are expected to have
// the same size. Those beyond x 500 or y 400 are also added to *outside, which the caller must
// start at zero.
int Differing(const Frame& a, const Frame& b, int* outside = nullptr) {
    int n = 0;
    for (int y = 0; y < a.h(); ++y)
        for (int x = 0; x < a.w(); ++x) {
            const Color p = a.At(x, y), q = b.At(x, y);
            if (p.r == q.r && p.g == q.g && p.b == q.b) continue;
            ++n;
            if (outside && (x > 500 || y > 400)) ++*outside;
        }
    return n;
}

TEST_F(GfxTest, OverlayDrawsOverTheOffscreenFrameOnlyWhileShown) {
    Renderer& r = Make();
    // A window sized to its content is laid out unseen in its first pass.
    auto frame = [&] {
        for (int i = 0; i < 2; ++i) {
            r.BeginFrame(BG);
            r.DrawRect({0.f, 0.f, 720.f, 1280.f}, BG);
            r.EndFrame();
        }
        return Shot();
    };
    // Taken before the panel is registered, so it is the baseline for both later shots.
    const auto plain = frame();
    Panel panel;
    Registered registered(panel);
    const auto with = frame();
    panel.shown = false;
    const auto hidden = frame();

    int outside = 0;
    EXPECT_GT(Differing(*plain, *with, &outside), 2000);
    EXPECT_EQ(outside, 0) << "the panel lies at its corner, sized to its content";
    EXPECT_EQ(Differing(*plain, *hidden), 0);
    // Both passes come from the two frames behind the second shot; the hidden frames added none.
    EXPECT_EQ(panel.passes, 2) << "no pass while hidden";
}

// The software paths draw ImGui's rectangles and glyphs with our own kernels; SDL's renderer,
// through ImGui's own backend, is the reference they must match.
TEST_F(GfxTest, OverlayDrawnByOurKernelsMatchesImGuisOwnBackend) {
    Panel panel;
    Registered registered(panel);
    ImGuiLayer layer(nullptr, LocateFonts("").regular);
    auto draw = [&](bool ours) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 400, 200, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
        for (int pass = 0; pass < 2; ++pass) { // laid out unseen in its first pass
            // Each pass starts from a clean background, so the second does not blend over the
            // first.
            SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, BG.r, BG.g, BG.b));
            // Given the surface, the layer writes the pixels with our kernels; given null, it
            // draws through the SDL renderer.
            layer.Draw(r, s->w, s->h, ours ? s : nullptr);
            // SDL may batch drawing commands. Without the flush they could still be waiting when
            // the surface is filled again or read.
            SDL_RenderFlush(r);
        }
        // The layer outlives this renderer and goes on to draw with another, so it lets go before
        // the renderer is destroyed. The surface survives the renderer and belongs to the caller.
        layer.Unbind();
        SDL_DestroyRenderer(r);
        return s;
    };
    SDL_Surface* ours = draw(true);
    SDL_Surface* reference = draw(false);
    auto at = [](const SDL_Surface* f, int x, int y) {
        return static_cast<const Uint32*>(f->pixels)[y * f->pitch / 4 + x];
    };
    // Compares blue, green and red in turn and leaves out alpha; a difference of 24 in a channel
    // still passes.
    auto close = [](Uint32 a, Uint32 b) {
        for (int shift : {0, 8, 16})
            if (std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)) > 24) return false;
        return true;
    };
    // Glyphs sit at fractions of a pixel, which the two round differently: a pixel of ours
    // matches when the reference has it within a pixel of its place.
    int lit = 0, off = 0;
    const Uint32 bg = SDL_MapRGB(reference->format, BG.r, BG.g, BG.b);
    // The outermost pixels are skipped so that the 3 x 3 search below stays inside the reference.
    for (int y = 1; y + 1 < ours->h; ++y)
        for (int x = 1; x + 1 < ours->w; ++x) {
            if ((at(reference, x, y) & 0xffffff) != (bg & 0xffffff)) ++lit;
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx)
                    found = close(at(ours, x, y), at(reference, x + dx, y + dy));
            if (!found) ++off;
        }
    SDL_FreeSurface(ours);
    SDL_FreeSurface(reference);
    // Two blank surfaces would match perfectly, so the reference must first show a real panel.
    // After that fewer than one pixel in fifty may be off: with 6000 lit, at most 119.
    EXPECT_GT(lit, 5000);
    EXPECT_LT(off, lit / 50) << off << " of " << lit << " pixels differ";
}

// Keeps only the kind and order of the events, so a test can compare them with a plain list.
class Sink final : public EventSink {
  public:
    std::vector<std::string> events;
    void OnPointerDown(Vec2 p, int) override { events.push_back("down"); }
    void OnPointerMove(Vec2 p, int) override { events.push_back("move"); }
    void OnPointerUp(Vec2 p, int) override { events.push_back("up"); }
    void OnWheel(Vec2, Vec2) override { events.push_back("wheel"); }
    void OnKeyDown(Key) override { events.push_back("key"); }
};

class OverlayWindowTest : public GfxTest {
  protected:
    Renderer& Open() {
        SdlRendererOptions o;
        o.assetsRoot = m_Dir.string();
        o.windowWidth = 540;
        o.windowHeight = 960;
        m_Renderer = CreateSdlRenderer(o);
        EXPECT_TRUE(m_Renderer);
        // Finds the window by trying ids from 1 up, and stops at the first that exists. The
        // made-up events need this id to be addressed to the window.
        for (Uint32 id = 1; id < 64 && !m_WindowId; ++id)
            if (SDL_GetWindowFromID(id)) m_WindowId = id;
        // Opening a window queues events of its own. They are pumped in and dropped, so that Poll
        // reports only what a test pushed.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        return *m_Renderer;
    }
    void Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        // Motion and button events use different members of the SDL_Event union, so each kind
        // fills its own.
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = m_WindowId;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.windowID = m_WindowId;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
    void Key(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = m_WindowId;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    }
    void Wheel(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.windowID = m_WindowId;
        // The wheel event carries its own pointer position, so a test can scroll at a place
        // without moving the mouse there first.
        e.wheel.mouseX = x;
        e.wheel.mouseY = y;
        e.wheel.y = 1;
        e.wheel.preciseY = 1.f;
        SDL_PushEvent(&e);
    }
    std::vector<std::string> Poll() {
        // A new sink for each call: the result holds only the events since the previous Poll.
        Sink sink;
        m_Renderer->PollEvents(sink);
        return sink.events;
    }
    Uint32 m_WindowId = 0;
};

using Events = std::vector<std::string>;

TEST_F(OverlayWindowTest, PressesOverThePanelStayOffTheGame) {
    Renderer& r = Open();
    Panel panel;
    Registered registered(panel);
    for (int i = 0; i < 2; ++i) { // a window sized to its content is laid out unseen in its first pass
        r.BeginFrame(BG);
        r.EndFrame();
    }
    ASSERT_EQ(panel.passes, 2);

    // Drawn into the window itself, at the window's resolution.
    SDL_Surface* ws = SDL_GetWindowSurface(SDL_GetWindowFromID(m_WindowId));
    ASSERT_NE(ws, nullptr);
    int lit = 0;
    for (int y = 30; y < 100; ++y)
        for (int x = 30; x < 300; ++x) {
            const Uint32 p = static_cast<const Uint32*>(ws->pixels)[y * ws->pitch / 4 + x];
            Uint8 cr, cg, cb;
            // Decoded through the surface's own format, since the window's pixel layout is not
            // chosen here.
            SDL_GetRGB(p, ws->format, &cr, &cg, &cb);
            if (cr != BG.r || cg != BG.g || cb != BG.b) ++lit;
        }
    // The scanned area is 270 x 70, or 18900 pixels, of which over 1000 must differ from the
    // background.
    EXPECT_GT(lit, 1000);

    Mouse(SDL_MOUSEBUTTONDOWN, 40, 40); // on the panel
    Mouse(SDL_MOUSEMOTION, 400, 800);   // dragged off it: still the panel's press
    Mouse(SDL_MOUSEBUTTONUP, 400, 800);
    Key(SDLK_F12);   // keys always reach the game
    Wheel(40, 40);   // scrolls the panel
    Wheel(400, 800); // scrolls the game
    // Of the six events only the key and the second wheel arrive; the press keeps its move and
    // release with the panel even at (400, 800).
    EXPECT_EQ(Poll(), (Events{"key", "wheel"}));

    Mouse(SDL_MOUSEBUTTONDOWN, 400, 800); // on the game
    Mouse(SDL_MOUSEMOTION, 40, 40);       // dragged over the panel: still the game's press
    Mouse(SDL_MOUSEBUTTONUP, 40, 40);
    EXPECT_EQ(Poll(), (Events{"down", "move", "up"}));

    // Hidden, the panel covers nothing.
    panel.shown = false;
    // A frame is drawn after hiding, so the overlay has been through a frame without the panel
    // when the presses arrive.
    r.BeginFrame(BG);
    r.EndFrame();
    Mouse(SDL_MOUSEBUTTONDOWN, 40, 40);
    Mouse(SDL_MOUSEBUTTONUP, 40, 40);
    EXPECT_EQ(Poll(), (Events{"down", "up"}));
}

} // namespace
} // namespace edgefall::gfx
