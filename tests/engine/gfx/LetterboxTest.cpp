/*
 * Checks the mapping between the 720 x 1280 canvas and windows of other shapes, in both
 * directions. The cases cover the corners and centre, points in the bars with and without
 * clamping, and a window with no area.
 */
#include "engine/gfx/Letterbox.h"

#include <gtest/gtest.h>

namespace edgefall::gfx {
namespace {

void ExpectNear(Vec2 got, Vec2 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
}

TEST(Letterbox, CanvasCornersLandWhereExpected) {
    struct Case {
        float w, h;
        RectF viewport;
    };
    // For 1080 x 2340 the width limits the scale to 1.5, so the canvas is 1920 high and the 420
    // left over splits into two bars of 210.
    const Case cases[] = {
        {540.f, 960.f, {0.f, 0.f, 540.f, 960.f}},       // exact 9:16
        {1080.f, 2340.f, {0.f, 210.f, 1080.f, 1920.f}}, // taller phone: bars top and bottom
        {1536.f, 2048.f, {192.f, 0.f, 1152.f, 2048.f}}, // tablet: bars left and right
        {1280.f, 720.f, {437.5f, 0.f, 405.f, 720.f}},   // landscape window
    };
    for (const Case& c : cases) {
        const RectF vp = LetterboxViewport(c.w, c.h);
        EXPECT_EQ(vp, c.viewport) << c.w << "x" << c.h;
        ExpectNear(CanvasToWindow({0.f, 0.f}, c.w, c.h), {vp.x, vp.y}, "top-left");
        ExpectNear(CanvasToWindow({720.f, 1280.f}, c.w, c.h), {vp.right(), vp.bottom()}, "bottom-right");
        ExpectNear(CanvasToWindow({360.f, 640.f}, c.w, c.h), {c.w / 2.f, c.h / 2.f}, "centre");
        // And back.
        for (Vec2 p : {Vec2{0.f, 0.f}, Vec2{720.f, 1280.f}, Vec2{100.f, 1000.f}}) {
            // With false, points outside the canvas are refused, so this also requires that the
            // far corner (720, 1280) counts as inside.
            const auto back = WindowToCanvas(CanvasToWindow(p, c.w, c.h), c.w, c.h, false);
            ASSERT_TRUE(back.has_value());
            ExpectNear(*back, p, "round trip");
        }
    }
}

TEST(Letterbox, PointsInTheBarsAreDroppedOrClamped) {
    // 1080 x 2340: the canvas spans y 210..2130.
    EXPECT_FALSE(WindowToCanvas({500.f, 100.f}, 1080.f, 2340.f, false).has_value());
    EXPECT_FALSE(WindowToCanvas({500.f, 2200.f}, 1080.f, 2340.f, false).has_value());
    // At scale 1.5, x 540 is canvas 360; y 100 lies above 210 and is clamped to 0.
    ExpectNear(*WindowToCanvas({540.f, 100.f}, 1080.f, 2340.f, true), {360.f, 0.f}, "above");
    ExpectNear(*WindowToCanvas({540.f, 2300.f}, 1080.f, 2340.f, true), {360.f, 1280.f}, "below");
    // 1536 x 2048: the canvas spans x 192..1344.
    EXPECT_FALSE(WindowToCanvas({100.f, 1024.f}, 1536.f, 2048.f, false).has_value());
    // The scale is 1.6: x 1500 is past 1344 and clamps to 720, y 1024 becomes 640.
    ExpectNear(*WindowToCanvas({1500.f, 1024.f}, 1536.f, 2048.f, true), {720.f, 640.f}, "right bar");
}

TEST(Letterbox, DegenerateWindowGivesNothing) {
    EXPECT_EQ(LetterboxViewport(0.f, 100.f), (RectF{0.f, 0.f, 0.f, 0.f}));
    // Even clamping gives no point here, as there is no canvas area to clamp to.
    EXPECT_FALSE(WindowToCanvas({0.f, 0.f}, 0.f, 0.f, true).has_value());
}

} // namespace
} // namespace edgefall::gfx
