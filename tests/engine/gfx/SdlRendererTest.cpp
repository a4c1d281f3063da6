/*
 * Draws through the real renderer and checks the pixels that come out. A test gets its renderer
 * from Make, draws between BeginFrame and EndFrame, then reads the frame back with Shot and
 * compares single points through Near, which allows a small difference. The cache tests look at
 * the renderer's counters instead, which run on until ResetStats, so their expected values depend
 * on the order of the frames before them. Tests about logging open a Log::Capture around the step
 * that should complain. Images are named by key, without a file extension.
 */
#include "GfxFixture.h"
#include "engine/Log.h"

#include <algorithm>

namespace edgefall::gfx {
namespace {

using testing::Frame;
using testing::GfxTest;
using testing::Near;

constexpr Color RED{255, 0, 0, 255};
constexpr Color GREEN{0, 200, 0, 255};

TEST_F(GfxTest, DrawsRectSvgAndTextIntoTheSavedFrame) {
    Renderer& r = Make();
    r.BeginFrame(BG);
    r.DrawRect({50.f, 50.f, 100.f, 100.f}, GREEN);
    r.DrawImage("shapes/red", {300.f, 50.f, 128.f, 128.f});
    TextStyle style;
    style.size = 48.f;
    style.hAlign = HAlign::Left;
    r.DrawText("Hello <color=#ffff00>한글 텍스트</color>", style, {20.f, 600.f, 680.f, 100.f});
    r.EndFrame();

    const auto f = Shot();
    ASSERT_EQ(f->w(), CANVAS_WIDTH);
    ASSERT_EQ(f->h(), CANVAS_HEIGHT);
    EXPECT_TRUE(Near(f->At(10, 10), BG));
    EXPECT_TRUE(Near(f->At(100, 100), GREEN));
    // The middle of the image: 300 + 64 and 50 + 64.
    EXPECT_TRUE(Near(f->At(364, 114), RED));
    EXPECT_TRUE(Near(f->At(300 + 127, 50 + 127), RED)); // rasterised to fill its rectangle
    EXPECT_TRUE(Near(f->At(300 + 129, 50 + 129), BG));

    // White Latin then yellow Hangul, left to right, inside the text box.
    int white = 0, yellow = 0, whiteMaxX = 0, yellowMinX = CANVAS_WIDTH;
    // Scans the rows of the text box. Blended edge pixels match neither colour test and are left
    // out, so only solid glyph pixels count.
    for (int y = 600; y < 700; ++y) {
        for (int x = 0; x < CANVAS_WIDTH; ++x) {
            const Color c = f->At(x, y);
            if (c.r > 220 && c.g > 220 && c.b > 220) {
                ++white;
                whiteMaxX = std::max(whiteMaxX, x);
            } else if (c.r > 220 && c.g > 220 && c.b < 90) {
                ++yellow;
                yellowMinX = std::min(yellowMinX, x);
            }
        }
    }
    // The counts come first for a reason: with no text at all the extremes keep their starting
    // values, 0 and CANVAS_WIDTH, and the order check below would pass.
    EXPECT_GT(white, 200);
    EXPECT_GT(yellow, 200) << "Hangul did not render";
    EXPECT_LT(whiteMaxX, yellowMinX);
}

TEST_F(GfxTest, TintFillsAndRotationShapeTheImage) {
    Renderer& r = Make();
    struct Case {
        const char* name;
        Fill fill;
        float rotation;
        std::vector<std::pair<int, int>> red, empty; // points inside the 200 x 200 square at (0,0)
    };
    // A fill gives method, origin, amount and, for radial ones, direction, clockwise unless told
    // otherwise. Horizontal from origin 1 with 0.25 keeps x from 150 to 200, so 180 is red and 120
    // is not. Radial from the bottom with 0.75 sweeps bottom left, top left, top right, and leaves
    // the bottom right quadrant empty.
    const Case cases[] = {
        {"horizontal from left", {FillMethod::Horizontal, 0, 0.5f}, 0.f, {{50, 100}}, {{150, 100}}},
        {"horizontal from right",
         {FillMethod::Horizontal, 1, 0.25f},
         0.f,
         {{180, 100}},
         {{120, 100}, {20, 100}}},
        {"vertical from bottom",
         {FillMethod::Vertical, 0, 0.25f},
         0.f,
         {{100, 190}},
         {{100, 50}, {100, 140}}},
        {"vertical from top", {FillMethod::Vertical, 1, 0.5f}, 0.f, {{100, 50}}, {{100, 150}}},
        {"radial quarter from top",
         {FillMethod::Radial360, 2, 0.25f},
         0.f,
         {{150, 50}},
         {{50, 50}, {150, 150}, {50, 150}}},
        {"radial three quarters from bottom",
         {FillMethod::Radial360, 0, 0.75f},
         0.f,
         {{50, 150}, {50, 50}, {150, 50}},
         {{150, 150}}},
        {"radial anticlockwise", {FillMethod::Radial360, 2, 0.25f, false}, 0.f, {{50, 50}}, {{150, 50}}},
        {"empty fill", {FillMethod::Horizontal, 0, 0.f}, 0.f, {}, {{100, 100}}},
        // A fill keeps the pivot of the whole image: the left half turned a half circle lands right.
        {"fill with rotation", {FillMethod::Horizontal, 0, 0.5f}, 180.f, {{150, 100}}, {{50, 100}}},
    };
    for (const Case& c : cases) {
        // The clear to BG is what makes the empty points meaningful: an unfilled part has to show
        // the background, not the previous case.
        r.BeginFrame(BG);
        r.DrawImage("shapes/red", {0.f, 0.f, 200.f, 200.f}, c.rotation, {0.5f, 0.5f}, WHITE, c.fill);
        r.EndFrame();
        const auto f = Shot();
        for (auto [x, y] : c.red)
            EXPECT_TRUE(Near(f->At(x, y), RED)) << c.name << " at " << x << "," << y;
        for (auto [x, y] : c.empty)
            EXPECT_TRUE(Near(f->At(x, y), BG)) << c.name << " at " << x << "," << y;
    }

    // A 200 x 40 bar turned a quarter about its centre (200, 120) stands upright.
    r.BeginFrame(BG);
    // Upright, the bar spans x 180 to 220 and y 20 to 220. (200, 40) is therefore newly covered,
    // while (120, 120), inside the unturned bar, is bare.
    r.DrawImage("shapes/bar", {100.f, 100.f, 200.f, 40.f}, 90.f);
    r.EndFrame();
    auto f = Shot();
    EXPECT_TRUE(Near(f->At(200, 40), RED));
    EXPECT_TRUE(Near(f->At(120, 120), BG));

    // A negative width mirrors: the left-anchored half fill shows on the right.
    r.BeginFrame(BG);
    // Starting at x 200 with width -200, the image covers 0 to 200. The half that is kept is cut
    // in image space before the mirroring, so it lands on 100 to 200.
    r.DrawImage("shapes/red", {200.f, 0.f, -200.f, 200.f}, 0.f, {0.5f, 0.5f}, WHITE,
                {FillMethod::Horizontal, 0, 0.5f});
    r.EndFrame();
    f = Shot();
    EXPECT_TRUE(Near(f->At(150, 100), RED));
    EXPECT_TRUE(Near(f->At(50, 100), BG));

    // Opacity through the tint's alpha, colour through its rgb.
    r.BeginFrame(WHITE);
    r.DrawImage("shapes/red", {0.f, 0.f, 100.f, 100.f}, 0.f, {0.5f, 0.5f}, Color{255, 255, 255, 128});
    r.DrawImage("shapes/red", {100.f, 0.f, 100.f, 100.f}, 0.f, {0.5f, 0.5f}, Color{128, 255, 255, 255});
    r.EndFrame();
    f = Shot();
    // Red at alpha 128 over white keeps red at 255 and leaves 255 - 128 = 127 of the white in
    // green and blue. The second tint scales red to 128; green and blue stay 0 because the image
    // has none to scale.
    EXPECT_TRUE(Near(f->At(50, 50), {255, 127, 127, 255}));
    EXPECT_TRUE(Near(f->At(150, 50), {128, 0, 0, 255}));
}

TEST_F(GfxTest, ShapesAndNestedClips) {
    Renderer& r = Make();
    r.BeginFrame(BG);
    r.PushClip({0.f, 0.f, 300.f, 300.f});
    r.PushClip({100.f, 100.f, 400.f, 400.f}); // intersects to 100..300
    r.DrawRect({0.f, 0.f, 720.f, 720.f}, GREEN);
    r.PopClip();
    r.PopClip();
    r.PopClip(); // one too many: logged, harmless
    // Lies outside both earlier clips, so it shows only if the pops, the surplus one included,
    // left drawing unclipped.
    r.DrawRect({400.f, 400.f, 200.f, 200.f}, RED, 40.f);
    r.DrawLine({0.f, 800.f}, {720.f, 800.f}, 10.f, GREEN);
    // The right angle is at (100, 900), and a point is inside while its distances from the two
    // short sides add up to less than 200: 20 + 20 for (120, 920), but 180 + 180 for (280, 1080).
    const Vertex tri[] = {{{100.f, 900.f}, RED}, {{300.f, 900.f}, RED}, {{100.f, 1100.f}, RED}};
    r.DrawPolygon(tri);
    // Index 7 points past the three vertices.
    const int badIndices[] = {0, 1, 7};
    r.DrawPolygon(tri, badIndices); // rejected, no crash
    r.EndFrame();
    const auto f = Shot();
    EXPECT_TRUE(Near(f->At(50, 50), BG));
    EXPECT_TRUE(Near(f->At(150, 150), GREEN));
    // Inside the second clip as it was requested, but outside the first: a clip that replaced its
    // parent instead of intersecting it would paint this green.
    EXPECT_TRUE(Near(f->At(310, 150), BG));
    EXPECT_TRUE(Near(f->At(500, 500), RED));
    // With radius 40 the corner's arc is centred on (440, 440). (403, 403) is about 52 away from
    // it and so outside, whereas (500, 401) is on the straight top edge.
    EXPECT_TRUE(Near(f->At(403, 403), BG)); // the rounded corner is cut away
    EXPECT_TRUE(Near(f->At(500, 401), RED));
    // Ten thick around y 800, the line reaches from 795 to 805.
    EXPECT_TRUE(Near(f->At(360, 800), GREEN));
    EXPECT_TRUE(Near(f->At(360, 810), BG));
    EXPECT_TRUE(Near(f->At(120, 920), RED));
    EXPECT_TRUE(Near(f->At(280, 1080), BG));
}

// A backdrop that covers the canvas makes the clear needless; anything less must not let the
// previous frame show through.
TEST_F(GfxTest, TheClearGivesWayOnlyToAnOpaqueBackdropOverTheWholeCanvas) {
    Renderer& r = Make();
    // Ten pixels past the canvas on each side, so the backdrop covers it without matching its
    // edges exactly.
    const RectF whole{-10.f, -10.f, float(CANVAS_WIDTH) + 20.f, float(CANVAS_HEIGHT) + 20.f};
    r.BeginFrame(BG);
    r.DrawImage("shapes/red", whole);
    r.EndFrame();
    EXPECT_TRUE(Near(Shot()->At(5, 5), RED));

    struct Case {
        const char* name;
        RectF rect;
        Color tint;
        int x, y;
        Color expected;
    } cases[] = {
        {"a smaller image", {0.f, 0.f, 200.f, 200.f}, WHITE, 600, 1000, BG},
        {"a see-through backdrop", whole, Color{255, 255, 255, 128}, 5, 5, {137, 10, 20, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        r.BeginFrame(BG);
        r.DrawImage("shapes/red", whole); // last frame's picture
        r.EndFrame();
        // This frame is the one under test, drawn after a fully red one. If the clear were wrongly
        // skipped, the small image would leave red at (600, 1000), and the half-transparent red
        // would blend with red to 255, 0, 0 instead of with BG to 137, 10, 20.
        r.BeginFrame(BG);
        r.DrawImage("shapes/red", c.rect, 0.f, {0.5f, 0.5f}, c.tint);
        r.EndFrame();
        EXPECT_TRUE(Near(Shot()->At(c.x, c.y), c.expected));
    }
}

TEST_F(GfxTest, SvgIsRasterisedOncePerSizeBucket) {
    Renderer& r = Make();
    // Returns the running total, which is not reset between calls, so an unchanged number means
    // the raster was reused. Sizes 100, 101 and 128 share one raster, 129 needs a second, and
    // going back to 100 finds the first still cached.
    auto rasterisations = [&](float size) {
        r.BeginFrame(BG);
        r.DrawImage("shapes/red", {0.f, 0.f, size, size});
        r.EndFrame();
        return r.stats().imageRasterisations;
    };
    EXPECT_EQ(rasterisations(100.f), 1);
    EXPECT_EQ(rasterisations(101.f), 1); // a scale tween inside the bucket
    EXPECT_EQ(rasterisations(128.f), 1);
    EXPECT_EQ(rasterisations(129.f), 2);
    EXPECT_EQ(rasterisations(100.f), 2);
    // The image's own size, whatever size it is drawn at; an unknown key gives zero.
    EXPECT_EQ(r.ImageSize("shapes/bar"), (Vec2{200.f, 40.f}));
    EXPECT_EQ(r.ImageSize("shapes/none"), (Vec2{0.f, 0.f}));
}

TEST_F(GfxTest, CachesDropTheLeastRecentlyUsedPastTheirBudget) {
    SdlRendererOptions o;
    // That is 65536 bytes, while a 200-pixel square alone takes at least 160000, so the two sizes
    // used below cannot both stay cached.
    o.imageBudgetBytes = 128 * 128 * 4; // one 128-pixel raster
    o.textBudgetBytes = 1;              // only what the current frame draws
    Renderer& r = Make(o);
    auto frame = [&](float size, const char* text) {
        r.BeginFrame(BG);
        r.DrawImage("shapes/red", {0.f, 0.f, size, size});
        r.DrawText(text, TextStyle{}, {0.f, 300.f, 720.f, 60.f});
        r.EndFrame();
    };
    frame(100.f, "first");
    frame(200.f, "second"); // pushes the 128 raster and "first" out
    frame(100.f, "first");
    // The third frame repeats the first, so a count of 2 would mean that the old entries had
    // outlived their budget.
    EXPECT_EQ(r.stats().imageRasterisations, 3);
    EXPECT_EQ(r.stats().textRenders, 3);
    // The budgets are smaller than what a frame needs, so eviction must spare whatever the current
    // frame has already drawn.
    const auto f = Shot(); // what the frame drew survived its own insertions
    EXPECT_TRUE(Near(f->At(50, 50), RED));
}

TEST_F(GfxTest, PngImagesLoadToo) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    // Written into the fixture's image directory, which makes it reachable as shapes/blue.
    // IMG_SavePNG returns 0 on success.
    ASSERT_EQ(IMG_SavePNG(s, (m_Dir / "shapes" / "blue.png").string().c_str()), 0);
    SDL_FreeSurface(s);
    Renderer& r = Make();
    r.BeginFrame(BG);
    r.DrawImage("shapes/blue", {0.f, 0.f, 64.f, 64.f});
    r.EndFrame();
    EXPECT_TRUE(Near(Shot()->At(32, 32), {0, 0, 255, 255}));
    // Still the 8 x 8 of the file, although it was just drawn at 64 x 64.
    EXPECT_EQ(r.ImageSize("shapes/blue"), (Vec2{8.f, 8.f}));
}

TEST_F(GfxTest, BadImagesDrawMagentaAndLogOncePerKey) {
    Write("shapes/broken.svg", "this is not an svg");
    Renderer& r = Make();
    // Opened after Make, so the count below holds only errors from the draws.
    Log::Capture log;
    // A file that is absent, one that does not parse and paths that lead out of the image
    // directory must all end the same way, as a magenta box.
    const char* keys[] = {"shapes/missing", "shapes/broken", "../outside", "/etc/passwd", ""};
    for (int frame = 0; frame < 3; ++frame) {
        r.BeginFrame(BG);
        float x = 0.f;
        for (const char* k : keys) {
            r.DrawImage(k, {x, 0.f, 100.f, 100.f});
            x += 120.f;
        }
        r.EndFrame();
    }
    // Five keys over three frames make fifteen failed draws but only five errors, so a failure has
    // to be remembered per key.
    EXPECT_EQ(log.Count(Log::Level::Error), std::size(keys));
    EXPECT_TRUE(log.Contains(Log::Level::Error, "shapes/missing"));
    const auto f = Shot();
    // The boxes are 100 wide and 120 apart, so i * 120 + 50 is the middle of box i.
    for (int i = 0; i < int(std::size(keys)); ++i)
        EXPECT_TRUE(Near(f->At(i * 120 + 50, 50), MAGENTA)) << keys[i];
}

TEST_F(GfxTest, IdenticalFramesRenderNoNewText) {
    Renderer& r = Make();
    TextStyle outlined;
    outlined.outlineWidth = 2.f;
    outlined.color = Color::Rgb(0xffcc00);
    // Covers plain text, tagged runs, wrapping and an outline in one frame. Only the first three
    // take the tint; the outlined text stays the same throughout.
    auto frame = [&](Color tint) {
        r.BeginFrame(BG);
        TextStyle plain;
        plain.color = tint;
        r.DrawText("Stage 1-3", plain, {0.f, 0.f, 720.f, 60.f});
        r.DrawText("<b>골드</b> <color=#00ff00>+1,234</color>", plain, {0.f, 100.f, 720.f, 60.f});
        r.DrawText("a long line that wraps in its narrow box", TextStyle{.wrap = true},
                   {0.f, 200.f, 200.f, 300.f});
        r.DrawText("Critical!", outlined, {0.f, 600.f, 720.f, 60.f});
        r.EndFrame();
    };
    frame(WHITE);
    const int first = r.stats().textRenders;
    EXPECT_GT(first, 0);
    // Zeroes the counters but must keep the cached textures, or the next frame would have to
    // render again.
    r.ResetStats();
    frame(WHITE);
    EXPECT_EQ(r.stats().textRenders, 0);
    EXPECT_GT(r.stats().textCacheHits, 0);
    // Faded changes the alpha alone, so alpha must not be part of what identifies a cached text;
    // it has to be applied when the texture is drawn.
    frame(WHITE.Faded(0.3f)); // fading reuses the same textures
    EXPECT_EQ(r.stats().textRenders, 0);
    frame(Color::Rgb(0x123456)); // a new colour is new text
    // The counter was still 0 after the fade, so anything above it comes from this frame.
    EXPECT_GT(r.stats().textRenders, 0);
}

// The extent of what differs from the background in rows 0..400: width and height.
std::pair<int, int> Extent(const Frame& f, Color bg) {
    // The bounds start inside out, so the first differing pixel sets all four. With nothing drawn
    // the result is negative, -CANVAS_WIDTH and -400, not zero.
    int x0 = CANVAS_WIDTH, x1 = -1, y0 = 400, y1 = -1;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < CANVAS_WIDTH; ++x)
            if (!Near(f.At(x, y), bg, 40)) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    return {x1 - x0 + 1, y1 - y0 + 1};
}

// A damage number's pop: the size grows from nothing past its rest size and settles. Each size
// on the way is not rasterised afresh; the bitmap is scaled, and still shows at the size asked.
TEST_F(GfxTest, APoppingTextIsRasterisedOnceNotAtEverySize) {
    Renderer& r = Make();
    TextStyle style;
    style.outlineWidth = 2.f;
    style.color = Color::Rgb(0xff3030);
    const RectF box{0.f, 0.f, 720.f, 400.f};
    auto draw = [&](const char* text, float size) {
        style.size = size;
        // The outline grows with the text, 2 at size 38 and 1.4 at 26.6. It therefore changes on
        // each step of the pop too, and must not force a new bitmap either.
        style.outlineWidth = 2.f * size / 38.f;
        r.BeginFrame(BG);
        r.DrawText(text, style, box);
        r.EndFrame();
    };
    // Overshoots to 46 and ends on 26.6, the size at which the text then rests.
    const float pop[] = {0.5f, 2.f, 5.f, 10.f, 17.f, 46.f, 33.f, 30.f, 28.5f, 27.5f, 27.f, 26.6f};
    auto play = [&](const char* text) {
        for (float size : pop)
            draw(text, size);
        // The lambda works on the shared style, so the full colours are kept here and put back at
        // the end. Without that the second play would start from the faded ones.
        const Color fill = style.color, outline = style.outlineColor;
        for (int i = 0; i < 30; ++i) { // at rest while it fades, outline and all
            // Runs from full opacity down to 1 - 29/30, about 0.03, so the text is still being
            // drawn in the last step.
            style.color = fill.Faded(1.f - float(i) / 30.f);
            style.outlineColor = outline.Faded(1.f - float(i) / 30.f);
            draw(text, 26.6f);
        }
        style.color = fill;
        style.outlineColor = outline;
    };
    r.ResetStats();
    play("12.3K");
    EXPECT_LE(r.stats().textRenders, 2) << "one bitmap for the pop, one exact at rest and fading";
    r.ResetStats();
    play("12.3K");
    EXPECT_EQ(r.stats().textRenders, 0) << "the same number popping again";

    // Mid-pop the scaled bitmap covers what an exact one of that size would, within a few pixels
    // (the same text in another colour is another text).
    for (float size : {46.f, 17.f}) {
        SCOPED_TRACE(size);
        style.color = Color::Rgb(0x30ff30);
        draw("98.7K", size); // at rest: exact
        const auto exact = Extent(*Shot(), BG);
        style.color = Color::Rgb(0x3030ff);
        // These two draws put the text in motion before the one that is measured: for 46 the sizes
        // go 0.5, 36.8, 46. The new colour keeps the exact bitmap made above from being picked up,
        // which would make the comparison pointless.
        draw("98.7K", 0.5f);
        draw("98.7K", size * 0.8f);
        draw("98.7K", size); // moving: from the ladder
        const auto moving = Extent(*Shot(), BG);
        // At size 46 this allows 11.5 pixels in width and, below, 9.2 in height.
        EXPECT_NEAR(moving.first, exact.first, size * 0.25f);
        EXPECT_NEAR(moving.second, exact.second, size * 0.2f);
    }
}

TEST_F(GfxTest, MeasureMatchesWhatIsDrawnAndWraps) {
    Renderer& r = Make();
    TextStyle style;
    style.size = 40.f;
    // Left and top alignment put the text's origin at the corner of the box, so its far edges can
    // be compared with 10 plus the measured size.
    style.hAlign = HAlign::Left;
    style.vAlign = VAlign::Top;
    const char* text = "Edgefall 레벨 <size=60>UP</size>";
    // Taken before BeginFrame: measuring needs no frame in progress.
    const Vec2 m = r.MeasureText(text, style);
    r.BeginFrame(BG);
    r.DrawText(text, style, {10.f, 10.f, 700.f, 200.f});
    r.EndFrame();
    const auto f = Shot();
    int maxX = 0, maxY = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < CANVAS_WIDTH; ++x)
            if (!Near(f->At(x, y), BG, 40)) {
                maxX = std::max(maxX, x);
                maxY = std::max(maxY, y);
            }
    EXPECT_NEAR(float(maxX), 10.f + m.x, 8.f);
    // The ink must not pass the measured height but may stop short of it, since a line also has
    // room below its letters. The lower bound of half the height catches a measure that is far too
    // large.
    EXPECT_LE(float(maxY), 10.f + m.y);
    EXPECT_GT(float(maxY), 10.f + m.y * 0.5f);

    const Vec2 line = r.MeasureText("one two three four five six", style);
    // Half the width of the single line forces at least two lines.
    const Vec2 wrapped = r.MeasureText("one two three four five six", style, line.x / 2.f);
    EXPECT_LE(wrapped.x, line.x / 2.f);
    EXPECT_GE(wrapped.y, line.y * 2.f);
    // A word wider than the box is broken rather than overflowing.
    const Vec2 word = r.MeasureText("Supercalifragilistic", style, 100.f);
    EXPECT_LE(word.x, 100.f);
    EXPECT_GT(word.y, line.y);
    EXPECT_EQ(r.MeasureText("", style), (Vec2{0.f, 0.f}));
    // The threshold is 1.5 rather than 2 lines, so the exact line spacing is left open.
    EXPECT_GT(r.MeasureText("a\nb", style).y, line.y * 1.5f);
}

TEST_F(GfxTest, MissingFontLogsAndDrawsNoText) {
    // Has to be set before Make, because the font is looked up while the renderer is created; the
    // capture opens before Make for the same reason.
    setenv("EDGEFALL_FONT", (m_Dir / "no_such_font.ttf").c_str(), 1);
    Log::Capture log;
    Renderer& r = Make();
    // Cleared at once, so renderers made by later tests do not inherit the bad path.
    unsetenv("EDGEFALL_FONT");
    EXPECT_TRUE(log.Contains(Log::Level::Error, "no_such_font.ttf"));
    r.BeginFrame(BG);
    r.DrawText("Hello 한글", TextStyle{.size = 80.f}, {0.f, 0.f, 720.f, 200.f});
    r.DrawRect({0.f, 300.f, 10.f, 10.f}, GREEN);
    r.EndFrame();
    const auto f = Shot();
    // Every fourth pixel each way is enough to notice text of size 80. ASSERT stops at the first
    // hit instead of reporting thousands.
    for (int y = 0; y < 200; y += 4)
        for (int x = 0; x < CANVAS_WIDTH; x += 4)
            ASSERT_TRUE(Near(f->At(x, y), BG));
    // The rectangle shows that the renderer goes on drawing without a font.
    EXPECT_TRUE(Near(f->At(5, 305), GREEN));
    EXPECT_GT(r.MeasureText("Hello", TextStyle{}).x, 0.f); // layout still gets an estimate
}

TEST_F(GfxTest, SavePngReportsFailure) {
    Renderer& r = Make();
    r.BeginFrame(BG);
    r.EndFrame();
    Log::Capture log;
    // The parent directories do not exist, so the file cannot be created; the caller gets false
    // and the log exactly one error.
    EXPECT_FALSE(r.SavePng((m_Dir / "no" / "such" / "dir.png").string()));
    EXPECT_EQ(log.Count(Log::Level::Error), 1u);
    // The null renderer reports failure as well, even for a path in a directory that exists.
    EXPECT_FALSE(CreateNullRenderer()->SavePng((m_Dir / "x.png").string()));
}

} // namespace
} // namespace edgefall::gfx
