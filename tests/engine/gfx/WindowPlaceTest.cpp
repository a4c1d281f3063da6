// A remembered window place fitted to the displays connected now.
#include "engine/gfx/WindowPlace.h"

#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace edgefall::gfx {

// GoogleTest finds this by argument-dependent lookup, so it has to stand in WindowPlace's own
// namespace and not in the unnamed one below. It makes a failed comparison of two whole places
// readable.
static void PrintTo(const WindowPlace& p, std::ostream* os) {
    *os << p.width << "x" << p.height << " at (" << p.x << ", " << p.y << ")"
        << (p.positioned ? "" : " unplaced") << (p.fullScreen ? " full screen" : "");
}

namespace {

// Builds a place that counts as positioned and is not full screen; a test that needs other flags
// sets them afterwards.
WindowPlace At(int x, int y, int w, int h) {
    return {x, y, w, h, true, false};
}

TEST(WindowPlaceTest, PlaceIsKeptOnSomeDisplayElseCentredOnThePrimary) {
    // The primary 1920 x 1080 (a panel at the bottom), a second one to its right, 1080 x 1920.
    const std::vector<PixelRect> displays = {{0, 0, 1920, 1040}, {1920, 0, 1080, 1920}};
    struct Case {
        const char* what;
        WindowPlace stored;
        WindowPlace opened;
    };
    // Two rules give the numbers. A window that still shows enough is shrunk to its display and
    // pushed inside by the least move: one ending at 2700 + 540 = 3240 goes back to 3000 - 540 =
    // 2460. One that shows nothing, or the 40 pixels left of x = -500, is centred on the primary
    // at (1920 - 540) / 2 = 690 and (1040 - 960) / 2 = 40.
    const Case cases[] = {
        {"on the primary", At(100, 50, 540, 960), At(100, 50, 540, 960)},
        {"on the second display", At(2100, 400, 540, 960), At(2100, 400, 540, 960)},
        {"across both displays, wholly on them", At(1700, 100, 540, 900), At(1700, 100, 540, 900)},
        {"mostly on the second, a corner below the primary, moved onto the second", At(1800, 500, 540, 960),
         At(1920, 500, 540, 960)},
        {"off the right of the second, moved onto it", At(2700, 300, 540, 960), At(2460, 300, 540, 960)},
        {"below the primary, moved up onto it", At(100, 500, 540, 960), At(100, 80, 540, 960)},
        {"where an unplugged third display was", At(3100, 200, 540, 960), At(690, 40, 540, 960)},
        {"far off every display", At(-40000, -40000, 540, 960), At(690, 40, 540, 960)},
        {"only a sliver showing", At(-500, 100, 540, 960), At(690, 40, 540, 960)},
        {"the title bar above the display", At(300, -200, 540, 960), At(300, 0, 540, 960)},
        {"taller than its display", At(100, 0, 540, 5000), At(100, 0, 540, 1040)},
        {"made to fit its display, moved onto it", At(300, 200, 540, 1200), At(300, 0, 540, 1040)},
        {"absurdly large on the second", At(2000, 0, 90000, 90000), At(1920, 0, 1080, 1920)},
        {"absurdly small", At(100, 100, 3, -7), At(100, 100, MIN_WINDOW_WIDTH, MIN_WINDOW_HEIGHT)},
        {"a huge window reaching the display, made to fit it", At(-60000, 0, 61000, 900),
         At(0, 0, 1920, 900)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fields are compared one by one so that a failure names the wrong one, with the trace
        // naming the case.
        const WindowPlace got = FitToDisplays(c.stored, displays);
        EXPECT_EQ(got.x, c.opened.x);
        EXPECT_EQ(got.y, c.opened.y);
        EXPECT_EQ(got.width, c.opened.width);
        EXPECT_EQ(got.height, c.opened.height);
        EXPECT_TRUE(got.positioned);
    }
}

// The display's own size, where full screen had left it, half off the display: fitted onto it.
TEST(WindowPlaceTest, WindowOfTheDisplaysSizeHangingOffIsMovedOntoIt) {
    const std::vector<PixelRect> displays = {{0, 0, 1080, 1920}};
    EXPECT_EQ(FitToDisplays(At(270, 480, 1080, 1920), displays), At(0, 0, 1080, 1920));
    EXPECT_EQ(FitToDisplays(At(270, 480, 2000, 3000), displays), At(0, 0, 1080, 1920));
    EXPECT_EQ(FitToDisplays(At(270, 480, 540, 960), displays), At(270, 480, 540, 960));
    // It ends at x = 340 and y = 2360. Enough shows for it to be moved and not centred: x rises to
    // 0 and y drops to 1920 - 960 = 960.
    EXPECT_EQ(FitToDisplays(At(-200, 1400, 540, 960), displays), At(0, 960, 540, 960));
}

TEST(WindowPlaceTest, UnknownPlaceIsCentredAndFullScreenKept) {
    const std::vector<PixelRect> displays = {{0, 0, 1280, 720}};
    WindowPlace stored = At(0, 0, 540, 960);
    // The stored 0,0 would be a valid corner, so getting x = 370 shows that the flag decides and
    // the coordinates are ignored. The height is cut from 960 to 720, which leaves y at 0.
    stored.positioned = false;
    stored.fullScreen = true;
    const WindowPlace got = FitToDisplays(stored, displays);
    EXPECT_EQ(got.height, 720);
    EXPECT_EQ(got.x, (1280 - 540) / 2);
    EXPECT_EQ(got.y, 0);
    EXPECT_TRUE(got.fullScreen);

    // No display known (a driver that tells none): only the minimum size holds.
    const WindowPlace none = FitToDisplays(At(-40000, 5, 10, 10), {});
    // With no display to fit to, the far-off x is left as it was, while the 10 x 10 size is still
    // raised to the minimum.
    EXPECT_EQ(none.x, -40000);
    EXPECT_EQ(none.width, MIN_WINDOW_WIDTH);
    EXPECT_EQ(none.height, MIN_WINDOW_HEIGHT);
}

} // namespace
} // namespace edgefall::gfx
