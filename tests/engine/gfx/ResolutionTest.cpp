// The frame is drawn at the resolution asked for, on every path, and shown or saved scaled: a
// screenshot stays the 720 x 1280 canvas whatever the frame was drawn at.
#include "GfxFixture.h"
#define EDGEFALL_ALLOCATION_COUNTER_READ_ONLY
#include "support/CountingNew.h"
#undef EDGEFALL_ALLOCATION_COUNTER_READ_ONLY
#include "engine/Engine.h"
#include "engine/Screen.h"

#include <SDL.h>
#include <cstdint>

namespace edgefall::gfx {
namespace {

using testing::GfxTest;
using testing::Near;

constexpr Color GREEN{0, 200, 0, 255};

class ResolutionTest : public GfxTest {
  protected:
    void TearDown() override {
        Screen::Reset();
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
        GfxTest::TearDown();
    }
    Renderer* OpenWindow(const char* driver, int w, int h) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
        SdlRendererOptions o;
        o.assetsRoot = m_Dir.string();
        o.windowWidth = w;
        o.windowHeight = h;
        m_Renderer = CreateSdlRenderer(o);
        for (Uint32 id = 1; id < 64 && !m_Window; ++id)
            m_Window = SDL_GetWindowFromID(id);
        return m_Renderer.get();
    }
    // The left half green, a red square at canvas (400, 800)-(600, 1000).
    void Scene(Renderer& r) {
        r.BeginFrame(BG);
        r.DrawRect({0.f, 0.f, 360.f, 1280.f}, GREEN);
        r.DrawImage("shapes/red", {400.f, 800.f, 200.f, 200.f});
        r.EndFrame();
    }
    void ExpectCanvasShot() {
        const auto f = Shot();
        ASSERT_EQ(f->w(), CANVAS_WIDTH);
        ASSERT_EQ(f->h(), CANVAS_HEIGHT);
        EXPECT_TRUE(Near(f->At(180, 640), GREEN));
        EXPECT_TRUE(Near(f->At(540, 640), BG));
        EXPECT_TRUE(Near(f->At(500, 900), {255, 0, 0, 255}));
        EXPECT_TRUE(Near(f->At(700, 1270), BG));
    }
    SDL_Window* m_Window = nullptr;
};

struct Case {
    int w, h; // asked for
    int drawnW, drawnH;
};

// Offscreen: drawn at the size asked for (its 9:16 part), saved at the canvas's.
TEST_F(ResolutionTest, OffscreenFrameIsDrawnAtTheResolutionAndSavedAtTheCanvas) {
    Renderer& r = Make();
    EXPECT_EQ(r.drawnSize(), (Size{CANVAS_WIDTH, CANVAS_HEIGHT}));
    const Case cases[] = {
        {600, 1066, 600, 1066},   // low quality
        {1080, 1920, 1080, 1920}, // high quality
        {1080, 2340, 1080, 1920}, // a taller screen: the 9:16 part
        {600, 1300, 600, 1067},   {720, 1280, 720, 1280},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const Size before = r.drawnSize();
        r.SetResolution(c.w, c.h);
        EXPECT_EQ(r.drawnSize(), before) << "nothing changes before the next frame";
        Scene(r);
        EXPECT_EQ(r.drawnSize(), (Size{c.drawnW, c.drawnH}));
        ExpectCanvasShot();
    }
}

// A change takes effect at the next frame, never inside one; and the engine carries Screen's
// resolution to the renderer.
TEST_F(ResolutionTest, EngineDrawsAtScreensResolutionFromTheNextFrame) {
    Renderer& r = Make();
    Engine engine(&r);
    engine.Step(1.f / 60.f);
    EXPECT_EQ(r.drawnSize(), (Size{720, 1280}));
    Screen::SetResolution(600, 1066);
    EXPECT_EQ(r.drawnSize(), (Size{720, 1280}));
    engine.Step(1.f / 60.f);
    EXPECT_EQ(r.drawnSize(), (Size{600, 1066}));

    r.BeginFrame(BG);
    r.SetResolution(1080, 1920); // asked for mid-frame: this frame stays as it began
    r.DrawRect({0.f, 0.f, 360.f, 1280.f}, GREEN);
    r.DrawImage("shapes/red", {400.f, 800.f, 200.f, 200.f});
    r.EndFrame();
    EXPECT_EQ(r.drawnSize(), (Size{600, 1066}));
    ExpectCanvasShot();
    Scene(r);
    EXPECT_EQ(r.drawnSize(), (Size{1080, 1920}));
}

// Images are rasterised at the drawn size: once per resolution, not once per frame.
TEST_F(ResolutionTest, ImagesAreRasterisedAgainOnlyForANewResolution) {
    Renderer& r = Make();
    Scene(r);
    const int first = r.stats().imageRasterisations;
    Scene(r);
    EXPECT_EQ(r.stats().imageRasterisations, first);
    r.SetResolution(1080, 1920);
    Scene(r);
    EXPECT_GT(r.stats().imageRasterisations, first);
    const int second = r.stats().imageRasterisations;
    Scene(r);
    EXPECT_EQ(r.stats().imageRasterisations, second);
}

// A window without a GPU: shown well over the resolution, drawn at it and scaled up; shown
// smaller, drawn at the shown size in place (no pixel drawn to be thrown away).
TEST_F(ResolutionTest, SoftwareWindowDrawsAtTheSmallerOfResolutionAndShownSize) {
    Renderer* r = OpenWindow("software", 1080, 1920);
    ASSERT_TRUE(r);
    ASSERT_STREQ(r->drawingPath(), "software window");
    r->SetResolution(600, 1066);
    Scene(*r);
    EXPECT_EQ(r->drawnSize(), (Size{600, 1066}));
    SDL_Surface* ws = SDL_GetWindowSurface(m_Window);
    ASSERT_TRUE(ws);
    auto shown = [ws](int x, int y) {
        const std::uint32_t p = static_cast<const std::uint32_t*>(ws->pixels)[y * ws->pitch / 4 + x];
        return Color{std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p), 255};
    };
    EXPECT_TRUE(Near(shown(270, 960), GREEN));
    EXPECT_TRUE(Near(shown(810, 960), BG));
    EXPECT_TRUE(Near(shown(750, 1350), {255, 0, 0, 255}));
    ExpectCanvasShot();

    r->SetResolution(1080, 1920);
    SDL_SetWindowSize(m_Window, 540, 960);
    SDL_PumpEvents();
    Scene(*r);
    EXPECT_EQ(r->drawnSize(), (Size{540, 960}));
    ExpectCanvasShot();

    // Scaling up costs a pass over every shown pixel: a resolution with more than half of them
    // is drawn in place at the shown size instead.
    r->SetResolution(600, 1066);
    SDL_SetWindowSize(m_Window, 720, 1280);
    SDL_PumpEvents();
    Scene(*r);
    EXPECT_EQ(r->drawnSize(), (Size{720, 1280}));
    ExpectCanvasShot();
}

// Steady frames at a resolution allocate nothing, drawn in place, into our canvas and scaled up,
// or offscreen.
TEST_F(ResolutionTest, SteadyFramesAtAResolutionDoNotAllocate) {
    struct Path {
        const char* what;
        int windowW, windowH; // 0: offscreen
    };
    for (const Path& p : {Path{"offscreen", 0, 0}, Path{"software window, scaled up", 1080, 1920},
                          Path{"software window, in place", 540, 960}}) {
        SCOPED_TRACE(p.what);
        Renderer* r = p.windowW ? OpenWindow("software", p.windowW, p.windowH) : &Make();
        ASSERT_TRUE(r);
        r->SetResolution(600, 1066);
        TextStyle style;
        auto frame = [&] {
            r->BeginFrame(BG);
            r->DrawRect({0.f, 0.f, 360.f, 1280.f}, GREEN, 12.f);
            r->DrawImage("shapes/red", {400.f, 800.f, 200.f, 200.f}, 15.f);
            r->DrawText("<color=#ffcc00>12.3K</color> gold", style, {20.f, 20.f, 300.f, 60.f});
            r->EndFrame();
        };
        for (int i = 0; i < 3; ++i)
            frame();
        g_Allocations = 0;
        g_Counting = true;
        for (int i = 0; i < 20; ++i)
            frame();
        g_Counting = false;
        EXPECT_EQ(g_Allocations.load(), 0);
        m_Renderer.reset();
        m_Window = nullptr;
    }
}

// With a GPU (or GL on the CPU, chosen by name) the canvas texture is made at the resolution.
TEST_F(ResolutionTest, GpuCanvasTextureFollowsTheResolution) {
    Renderer* r = OpenWindow("opengl", 540, 960);
    if (!r || std::string(r->drawingPath()) != "gpu") GTEST_SKIP() << "no GL on this machine";
    for (const Case& c : {Case{600, 1066, 600, 1066}, Case{1080, 1920, 1080, 1920}}) {
        r->SetResolution(c.w, c.h);
        Scene(*r);
        EXPECT_EQ(r->drawnSize(), (Size{c.drawnW, c.drawnH}));
        ExpectCanvasShot();
    }
}

} // namespace
} // namespace edgefall::gfx
