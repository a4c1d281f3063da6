// A window without a GPU is drawn in place at its own size, every draw scaled as it is made. The
// picture is the canvas's at any size, and a screenshot is the full canvas.
#include "GfxFixture.h"
#include "engine/gfx/SdlImageCache.h"

#include <SDL.h>
#include <algorithm>
#include <cstdint>
#include <string>

namespace edgefall::gfx {
namespace {

using testing::GfxTest;
using testing::Near;

constexpr Color GREEN{0, 200, 0, 255};
constexpr Color RED{255, 0, 0, 255};

class SoftwareWindowTest : public GfxTest {
  protected:
    Renderer& Open(int w, int h) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SdlRendererOptions o;
        o.assetsRoot = m_Dir.string();
        o.windowWidth = w;
        o.windowHeight = h;
        m_Renderer = CreateSdlRenderer(o);
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
        EXPECT_TRUE(m_Renderer);
        for (Uint32 id = 1; id < 64 && !m_Window; ++id)
            m_Window = SDL_GetWindowFromID(id);
        return *m_Renderer;
    }
    void TearDown() override {
        FreeShown();
        GfxTest::TearDown();
    }

    // The window's pixels as last shown.
    Color Shown(int x, int y) {
        if (!m_Shown) {
            SDL_Surface* ws = SDL_GetWindowSurface(m_Window);
            if (!ws) return MAGENTA;
            m_Shown = SDL_ConvertSurfaceFormat(ws, SDL_PIXELFORMAT_ARGB8888, 0);
            if (!m_Shown) return MAGENTA;
        }
        const std::uint32_t p =
            static_cast<const std::uint32_t*>(m_Shown->pixels)[y * m_Shown->pitch / 4 + x];
        return Color{std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p), 255};
    }
    void FreeShown() {
        if (m_Shown) SDL_FreeSurface(m_Shown);
        m_Shown = nullptr;
    }
    // Columns of row y, within [x0, x1), lit brighter than the background.
    int InkWidth(int y, int x0, int x1) {
        int first = -1, last = -1;
        for (int x = x0; x < x1; ++x)
            if (Shown(x, y).r > 128) {
                if (first < 0) first = x;
                last = x;
            }
        return first < 0 ? 0 : last - first + 1;
    }

    void Scene(Renderer& r) {
        r.BeginFrame(BG);
        r.DrawRect({0.f, 0.f, 360.f, 640.f}, GREEN, 24.f);
        r.DrawImage("shapes/red", {400.f, 800.f, 200.f, 200.f}, 30.f);
        // The clip is canvas coordinates too: only the left half of this bar shows.
        r.PushClip({0.f, 1100.f, 360.f, 100.f});
        r.DrawRect({0.f, 1100.f, 720.f, 100.f}, RED);
        r.PopClip();
        r.EndFrame();
    }

    SDL_Window* m_Window = nullptr;
    SDL_Surface* m_Shown = nullptr;
};

TEST_F(SoftwareWindowTest, SmallWindowDrawsTheCanvasInPlaceAtItsScale) {
    // 600 x 960: the canvas 540 x 960 from x = 30, 0.75 of a canvas pixel.
    Renderer& r = Open(600, 960);
    Scene(r);
    EXPECT_TRUE(Near(Shown(10, 480), BLACK)) << "the bar";
    EXPECT_TRUE(Near(Shown(30 + 135, 240), GREEN));
    EXPECT_TRUE(Near(Shown(30 + 275, 240), BG)) << "the rect ends at canvas x 360";
    EXPECT_TRUE(Near(Shown(30 + 375, 675), RED)) << "the turned image about its centre";
    EXPECT_TRUE(Near(Shown(30 + 135, 862), RED));
    EXPECT_TRUE(Near(Shown(30 + 405, 862), BG)) << "outside the clip";

    const auto f = Shot();
    ASSERT_EQ(f->w(), CANVAS_WIDTH);
    ASSERT_EQ(f->h(), CANVAS_HEIGHT);
    EXPECT_TRUE(Near(f->At(180, 320), GREEN));
    EXPECT_TRUE(Near(f->At(500, 900), RED));
    EXPECT_TRUE(Near(f->At(540, 1150), BG));
}

TEST_F(SoftwareWindowTest, ResizedWindowIsDrawnAtItsNewScale) {
    Renderer& r = Open(540, 960);
    Scene(r);
    EXPECT_TRUE(Near(Shown(135, 240), GREEN));

    SDL_SetWindowSize(m_Window, 1080, 1920); // larger than the canvas: 1.5 a pixel
    SDL_PumpEvents();
    Scene(r);
    FreeShown();
    ASSERT_EQ(SDL_GetWindowSurface(m_Window)->w, 1080);
    EXPECT_TRUE(Near(Shown(270, 480), GREEN));
    EXPECT_TRUE(Near(Shown(560, 480), BG));
    EXPECT_TRUE(Near(Shown(270, 1725), RED));
    EXPECT_TRUE(Near(Shown(810, 1725), BG));

    SDL_SetWindowSize(m_Window, 360, 640); // below the canvas: 0.5 a pixel
    SDL_PumpEvents();
    Scene(r);
    FreeShown();
    EXPECT_TRUE(Near(Shown(90, 160), GREEN));
    EXPECT_TRUE(Near(Shown(190, 160), BG));
    EXPECT_TRUE(Near(Shown(250, 250), BG));
    EXPECT_TRUE(Near(Shot()->At(180, 320), GREEN));
}

// 900 x 1400: the canvas 787.5 pixels wide, shown in 788 from x = 56. It fills them: the last
// column and row are the canvas's edge, not what lies past it, and rectangles that meet on the
// canvas meet in the window.
TEST_F(SoftwareWindowTest, CanvasFillsItsPlaceToTheLastPixelAtAnyScale) {
    Renderer& r = Open(900, 1400);
    r.BeginFrame(BG);
    r.DrawRect({0.f, 0.f, 720.f, 333.f}, GREEN);
    r.DrawRect({0.f, 333.f, 720.f, 947.f}, GREEN);
    r.EndFrame();
    EXPECT_TRUE(Near(Shown(55, 700), BLACK)) << "the bar";
    EXPECT_TRUE(Near(Shown(56, 700), GREEN));
    EXPECT_TRUE(Near(Shown(843, 700), GREEN)) << "the last column";
    EXPECT_TRUE(Near(Shown(844, 700), BLACK)) << "the bar";
    for (int y = 360; y < 370; ++y)
        EXPECT_TRUE(Near(Shown(450, y), GREEN)) << "where the two meet, row " << y;
    EXPECT_TRUE(Near(Shown(450, 1399), GREEN)) << "the last row";
}

// Texts are laid out at the drawn size, and a size given in a tag scales with them.
TEST_F(SoftwareWindowTest, TextsAndTheirSizeTagsScaleWithTheWindow) {
    Renderer& r = Open(540, 960);
    TextStyle style;
    style.size = 40.f;
    style.hAlign = HAlign::Left;
    style.vAlign = VAlign::Top;
    r.BeginFrame(BLACK);
    r.DrawText("<size=120>I</size>", style, {0.f, 0.f, 720.f, 200.f});
    r.DrawText("MMMM", style, {0.f, 400.f, 720.f, 100.f});
    r.EndFrame();
    int rows = 0, widest = 0;
    for (int y = 0; y < 200; ++y)
        rows += InkWidth(y, 0, 100) > 0 ? 1 : 0;
    for (int y = 300; y < 340; ++y)
        widest = std::max(widest, InkWidth(y, 0, 540));

    m_Renderer.reset();
    m_Window = nullptr;
    FreeShown();
    Renderer& full = Make();
    full.BeginFrame(BLACK);
    full.DrawText("<size=120>I</size>", style, {0.f, 0.f, 720.f, 200.f});
    full.DrawText("MMMM", style, {0.f, 400.f, 720.f, 100.f});
    full.EndFrame();
    const auto f = Shot();
    auto ink = [&](int y, int x0, int x1) {
        int first = -1, last = -1;
        for (int x = x0; x < x1; ++x)
            if (f->At(x, y).r > 128) {
                if (first < 0) first = x;
                last = x;
            }
        return first < 0 ? 0 : last - first + 1;
    };
    int canvasRows = 0, canvasWidest = 0;
    for (int y = 0; y < 260; ++y)
        canvasRows += ink(y, 0, 130) > 0 ? 1 : 0;
    for (int y = 400; y < 450; ++y)
        canvasWidest = std::max(canvasWidest, ink(y, 0, 720));
    // The tall I at 0.75 of its canvas height (not the tag's 120 px in a frame three quarters the
    // size), and the line laid out at 30 px.
    ASSERT_GT(canvasRows, 60);
    EXPECT_NEAR(double(rows), double(canvasRows) * 0.75, 4.0);
    ASSERT_GT(canvasWidest, 0);
    EXPECT_NEAR(double(widest), double(canvasWidest) * 0.75, 4.0);
}

// A backdrop drawn a little larger than the canvas (as a camera shake leaves room for) is
// rasterised at exactly the drawn size at any scale, so it stays a 1:1 copy.
TEST_F(GfxTest, ImagesDrawnAtTheirBucketAreRasterisedAtTheDrawnSizeAtAnyScale) {
    Write("bg/full.svg", testing::SolidSvg("#3060a0", CANVAS_WIDTH, CANVAS_HEIGHT));
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(target, nullptr);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(sdl, nullptr);
    {
        RenderStats stats;
        SdlImageCache cache(sdl, m_Dir.string(), 64u << 20, stats, true);
        for (const float scale : {1.f, 0.75f, 0.5f}) {
            cache.SetDrawScale(scale);
            const float w = 756.f * scale, h = 1344.f * scale; // the canvas and 5 % to spare
            SDL_Texture* t = cache.Get("bg/full", w, h);
            ASSERT_NE(t, nullptr);
            int tw = 0, th = 0;
            SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
            EXPECT_EQ(tw, int(w)) << scale;
            EXPECT_EQ(th, int(h)) << scale;
        }
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(target);
}

} // namespace
} // namespace edgefall::gfx
