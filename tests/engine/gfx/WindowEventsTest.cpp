/*
 * Synthetic SDL events are pushed into the queue, and the renderer's PollEvents turns them into
 * calls on a sink that records each one as a line of text, so a test compares one list of strings.
 * A test opens a window, pushes events, then polls; opening comes first because it finds the
 * window id that the events are stamped with. The later tests draw a frame instead and read it
 * back through Shot or the window's own surface, to check the canvas picture under different
 * window sizes and render drivers.
 */
#include "GfxFixture.h"
#include "engine/Log.h"
#include "engine/gfx/EventSink.h"

#include <cstdint>
#include <string>
#include <vector>

namespace edgefall::gfx {
namespace {

using testing::GfxTest;
using testing::Near;

class RecordingSink final : public EventSink {
  public:
    std::vector<std::string> events;
    void OnPointerDown(Vec2 p, int id) override { Add("down", p, id); }
    void OnPointerMove(Vec2 p, int id) override { Add("move", p, id); }
    void OnPointerUp(Vec2 p, int id) override { Add("up", p, id); }
    void OnFocusChanged(bool f) override { events.push_back(f ? "focus" : "blur"); }
    void OnMinimizedChanged(bool m) override { events.push_back(m ? "minimized" : "restored"); }
    void OnCloseRequested() override { events.push_back("close"); }
    void OnKeyDown(Key key) override { events.push_back("key " + std::to_string(int(key))); }
    // The interface gives a wheel event no pointer id, so Add gets a fixed 0 and the two deltas
    // are appended to the same entry, as in "wheel 360,640 #0 0,-2". The deltas are cut to int,
    // not rounded.
    void OnWheel(Vec2 p, Vec2 d) override {
        Add("wheel", p, 0);
        events.back() += " " + std::to_string(int(d.x)) + "," + std::to_string(int(d.y));
    }

  private:
    void Add(const char* what, Vec2 p, int id) {
        // Adding 0.5 before the cut to int rounds a canvas position to the nearest whole pixel:
        // 359.7 and 360.2 both read as 360, so small float errors from the scaling do not show.
        events.push_back(std::string(what) + " " + std::to_string(int(p.x + 0.5f)) + "," +
                         std::to_string(int(p.y + 0.5f)) + " #" + std::to_string(id));
    }
};

class WindowTest : public GfxTest {
  protected:
    Renderer& OpenWindow(int w, int h) {
        SdlRendererOptions o;
        o.assetsRoot = m_Dir.string();
        o.windowWidth = w;
        o.windowHeight = h;
        m_Renderer = CreateSdlRenderer(o);
        EXPECT_TRUE(m_Renderer);
        // The window id is found by asking SDL for ids from 1 up and keeping the first that
        // exists. The search runs only while m_WindowId is 0, so a second call in the same test
        // would keep the first window's id.
        for (Uint32 id = 1; id < 64 && !m_WindowId; ++id)
            if (SDL_GetWindowFromID(id)) m_WindowId = id;
        // Pumping first moves what the system has pending into SDL's queue, so that the flush
        // below removes it as well.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT); // drop the window's own start-up events
        return *m_Renderer;
    }
    void Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = m_WindowId;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.windowID = m_WindowId;
            e.button.button = button;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
    // Touch positions are fractions of the window, 0 to 1, unlike the mouse's window pixels.
    void Finger(Uint32 type, SDL_FingerID id, float nx, float ny) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = nx;
        e.tfinger.y = ny;
        e.tfinger.windowID = m_WindowId;
        SDL_PushEvent(&e);
    }
    void Wheel(int x, int y, float dy, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.windowID = m_WindowId;
        e.wheel.mouseX = x;
        e.wheel.mouseY = y;
        e.wheel.y = int(dy);
        e.wheel.preciseY = dy;
        e.wheel.direction = direction;
        SDL_PushEvent(&e);
    }
    void Window(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        e.window.windowID = m_WindowId;
        SDL_PushEvent(&e);
    }
    // A fresh sink is used for each call, so a second Poll in a test lists just what was pushed
    // since the first.
    std::vector<std::string> Poll() {
        RecordingSink sink;
        m_Renderer->PollEvents(sink);
        return sink.events;
    }
    Uint32 m_WindowId = 0;
};

using Events = std::vector<std::string>;

TEST_F(WindowTest, PointersArriveInCanvasCoordinates) {
    OpenWindow(1080, 2340); // canvas at y 210..2130, 1.5 window pixels per canvas pixel
    Mouse(SDL_MOUSEBUTTONDOWN, 540, 1170);
    Mouse(SDL_MOUSEMOTION, 0, 210);
    Mouse(SDL_MOUSEMOTION, 540, 2300); // dragged into the bottom bar: clamped
    Mouse(SDL_MOUSEBUTTONUP, 1080, 2130);
    Mouse(SDL_MOUSEMOTION, 100, 300);     // not held: no move
    Mouse(SDL_MOUSEBUTTONDOWN, 540, 100); // in the top bar: dropped, with its release
    Mouse(SDL_MOUSEBUTTONUP, 540, 1000);
    Mouse(SDL_MOUSEBUTTONDOWN, 540, 1000, SDL_BUTTON_RIGHT);
    EXPECT_EQ(Poll(), (Events{"down 360,640 #0", "move 0,0 #0", "move 360,1280 #0", "up 720,1280 #0"}));

    // Half of 1080 x 2340 is window pixel 540,1170, less the 210 bar and divided by 1.5: canvas
    // 360,640. Finger 3 is reported as #4, which keeps fingers apart from the mouse's #0.
    Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f);
    Finger(SDL_FINGERMOTION, 3, 0.25f, 0.5f);
    Finger(SDL_FINGERUP, 3, 0.25f, 0.5f);
    EXPECT_EQ(Poll(), (Events{"down 360,640 #4", "move 180,640 #4", "up 180,640 #4"}));
}

TEST_F(WindowTest, TheWheelArrivesAtThePointerInCanvasCoordinates) {
    OpenWindow(1080, 2340); // canvas at y 210..2130, 1.5 window pixels per canvas pixel
    Wheel(540, 1170, -2.f); // toward the user: content up
    Wheel(540, 100, 1.f);   // over the top bar: dropped
    Wheel(1080, 2130, 1.f, SDL_MOUSEWHEEL_FLIPPED); // natural scrolling reports it reversed
    EXPECT_EQ(Poll(), (Events{"wheel 360,640 #0 0,-2", "wheel 720,1280 #0 0,-1"}));
}

// The height decides the scale here: 2048 / 1280 = 1.6, so the canvas is 720 x 1.6 = 1152 wide and
// leaves (1536 - 1152) / 2 = 192 on either side. The press at x = 100 falls in the left bar and is
// dropped.
TEST_F(WindowTest, TabletWindowBarsAreAtTheSides) {
    OpenWindow(1536, 2048); // canvas at x 192..1344
    Mouse(SDL_MOUSEBUTTONDOWN, 192, 0);
    Mouse(SDL_MOUSEBUTTONUP, 1344, 2048);
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 1000);
    EXPECT_EQ(Poll(), (Events{"down 0,0 #0", "up 720,1280 #0"}));
}

TEST_F(WindowTest, WindowStateAndCloseRequests) {
    OpenWindow(540, 960);
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Window(SDL_WINDOWEVENT_MINIMIZED);
    Window(SDL_WINDOWEVENT_RESTORED);
    Window(SDL_WINDOWEVENT_RESTORED); // not minimised any more: nothing new
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    Window(SDL_WINDOWEVENT_CLOSE);
    // Closing the window and quitting the application are separate SDL events, and each must reach
    // the sink as a close request, hence "close" twice in the list.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.windowID = m_WindowId;
    key.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&key);
    // Escape is the game's to use (it closes a screen); it never closes the window.
    EXPECT_EQ(Poll(), (Events{"blur", "minimized", "restored", "focus", "close", "close",
                              "key " + std::to_string(int(Key::Escape))}));
}

TEST_F(WindowTest, ScreenshotIsTheFullCanvasWhateverTheWindow) {
    Renderer& r = OpenWindow(540, 960);
    r.BeginFrame({20, 20, 40, 255});
    // The rectangle fills the canvas's last 20 x 20 corner, so a screenshot that was cropped or
    // taken at the window's 540 x 960 would miss it.
    r.DrawRect({700.f, 1260.f, 20.f, 20.f}, {0, 200, 0, 255});
    r.EndFrame();
    const auto f = Shot();
    ASSERT_EQ(f->w(), CANVAS_WIDTH);
    ASSERT_EQ(f->h(), CANVAS_HEIGHT);
    EXPECT_TRUE(Near(f->At(710, 1270), {0, 200, 0, 255}));
    EXPECT_TRUE(Near(f->At(690, 1250), {20, 20, 40, 255}));
}

// Chosen by the player, a GL renderer draws the frame itself, even one that runs on the CPU.
TEST_F(WindowTest, ChosenGlRendererDrawsIntoItsCanvasTexture) {
    // SDL reads the hint while the renderer is created. It is process-wide, so it is reset
    // straight afterwards, ahead of the skip, or later tests would inherit the driver.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SdlRendererOptions o;
    o.assetsRoot = m_Dir.string();
    o.windowWidth = 540;
    o.windowHeight = 960;
    m_Renderer = CreateSdlRenderer(o);
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    if (!m_Renderer) GTEST_SKIP() << "no GL on this machine";
    m_Renderer->BeginFrame({20, 20, 40, 255});
    m_Renderer->DrawRect({0.f, 0.f, 360.f, 1280.f}, {0, 200, 0, 255}, 24.f);
    m_Renderer->DrawImage("shapes/red", {400.f, 100.f, 200.f, 200.f}, 30.f);
    // A solid quarter ring sector, as on the canvas path.
    m_Renderer->DrawFilledRect({400.f, 800.f, 200.f, 200.f}, {0, 0, 255, 255},
                               {FillMethod::Radial360, 2, 0.25f});
    m_Renderer->EndFrame();
    const auto f = Shot();
    EXPECT_TRUE(Near(f->At(180, 640), {0, 200, 0, 255}));
    EXPECT_TRUE(Near(f->At(500, 200), {255, 0, 0, 255}));
    // The sector's box runs from 400,800 to 600,1000 with its centre at 500,900. A quarter fill
    // covers just the upper right: 550,850 is blue, while 450,850 and 550,950 in the neighbouring
    // quarters keep the background.
    EXPECT_TRUE(Near(f->At(600, 1000), {20, 20, 40, 255}));
    EXPECT_TRUE(Near(f->At(550, 850), {0, 0, 255, 255}));
    EXPECT_TRUE(Near(f->At(450, 850), {20, 20, 40, 255}));
    EXPECT_TRUE(Near(f->At(550, 950), {20, 20, 40, 255}));
}

// A window without a GPU draws into the game's own canvas and shows it letterboxed.
TEST_F(WindowTest, SoftwareWindowShowsTheCanvasDrawnByTheGame) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    // The capture has to exist before the window opens, because the line naming the driver is
    // logged during creation.
    Log::Capture log;
    Renderer& r = OpenWindow(600, 960); // wider than 9:16: bars at the sides
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    ASSERT_TRUE(log.Contains(Log::Level::Info, "'software' renderer"));
    r.BeginFrame({20, 20, 40, 255});
    r.DrawRect({0.f, 0.f, 360.f, 1280.f}, {0, 200, 0, 255}, 24.f);
    r.EndFrame();
    EXPECT_TRUE(Near(Shot()->At(180, 640), {0, 200, 0, 255}));

    // This surface belongs to the window and must not be freed; the converted copy below is the
    // test's own and is. Converting to ARGB8888 gives the lambda one known pixel layout whatever
    // format the window uses.
    SDL_Surface* shown = SDL_GetWindowSurface(SDL_GetWindowFromID(m_WindowId));
    ASSERT_NE(shown, nullptr);
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(shown, SDL_PIXELFORMAT_ARGB8888, 0);
    ASSERT_NE(argb, nullptr);
    auto at = [&](int x, int y) {
        // The pitch is in bytes and a pixel has four, so dividing by 4 gives the index in pixels,
        // including any padding at the end of a row.
        const std::uint32_t p = static_cast<const std::uint32_t*>(argb->pixels)[y * argb->pitch / 4 + x];
        return Color{std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p), 255};
    };
    // The canvas is 540 wide in the window, from x = 30.
    EXPECT_TRUE(Near(at(10, 480), {0, 0, 0, 255})) << "the bar";
    // Window x 150 is canvas (150 - 30) / 0.75 = 160, inside the 360 wide rectangle; x 450 is
    // canvas 560, past its end.
    EXPECT_TRUE(Near(at(150, 480), {0, 200, 0, 255}));
    EXPECT_TRUE(Near(at(450, 480), {20, 20, 40, 255}));
    SDL_FreeSurface(argb);
}

} // namespace
} // namespace edgefall::gfx
