#include "engine/gfx/SoftBlit.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace edgefall::gfx {
namespace {

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

Surface Make(int w, int h, std::uint32_t fill) {
    Surface s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_FillRect(s.get(), nullptr, fill);
    return s;
}

std::uint32_t& At(SDL_Surface* s, int x, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch)[x];
}

// A 2 x 2 source: red, green / blue, white, all opaque.
Surface Quad() {
    Surface s = Make(2, 2, 0);
    At(s.get(), 0, 0) = 0xffff0000u;
    At(s.get(), 1, 0) = 0xff00ff00u;
    At(s.get(), 0, 1) = 0xff0000ffu;
    At(s.get(), 1, 1) = 0xffffffffu;
    return s;
}

constexpr SDL_Rect ALL{0, 0, 8, 8};
constexpr std::uint32_t BG = 0xff000000u;

TEST(SoftBlitTest, ScaledMirroredAndTurnedCopiesLandOnTheRightPixels) {
    const Surface src = Quad();
    struct Case {
        const char* name;
        float rotation;
        bool flipH;
        // Expected colours at canvas (2,2), (5,2), (2,5), (5,5): the four quadrants of the copy
        // drawn at (1,1) 6 x 6.
        std::uint32_t tl, tr, bl, br;
    } cases[] = {
        {"scaled", 0.f, false, 0xffff0000u, 0xff00ff00u, 0xff0000ffu, 0xffffffffu},
        {"mirrored", 0.f, true, 0xff00ff00u, 0xffff0000u, 0xffffffffu, 0xff0000ffu},
        {"turned a quarter clockwise", 90.f, false, 0xff0000ffu, 0xffff0000u, 0xffffffffu, 0xff00ff00u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Surface dst = Make(8, 8, BG);
        SoftDrawImage(dst.get(), ALL, src.get(), {0, 0, 2, 2}, {1.f, 1.f, 6.f, 6.f}, c.rotation, {4.f, 4.f},
                      c.flipH, false, WHITE, true);
        EXPECT_EQ(At(dst.get(), 2, 2), c.tl);
        EXPECT_EQ(At(dst.get(), 5, 2), c.tr);
        EXPECT_EQ(At(dst.get(), 2, 5), c.bl);
        EXPECT_EQ(At(dst.get(), 5, 5), c.br);
        EXPECT_EQ(At(dst.get(), 0, 0), BG) << "outside the copy";
        EXPECT_EQ(At(dst.get(), 7, 7), BG);
    }
}

TEST(SoftBlitTest, TintClipAndHalfAlphaBlend) {
    const Surface src = Quad();
    const Surface dst = Make(8, 8, BG);
    // Half-transparent white tint over black, clipped to the left half of the canvas.
    SoftDrawImage(dst.get(), {0, 0, 4, 8}, src.get(), {0, 0, 2, 2}, {1.f, 1.f, 6.f, 6.f}, 0.f, {}, false,
                  false, Color{255, 255, 255, 128}, true);
    const std::uint32_t p = At(dst.get(), 2, 2); // red at half strength
    EXPECT_NEAR(int((p >> 16) & 0xff), 128, 2);
    EXPECT_EQ(p & 0xffffu, 0u);
    EXPECT_EQ(p >> 24, 0xffu) << "an opaque canvas stays opaque";
    EXPECT_EQ(At(dst.get(), 5, 2), BG) << "clipped";

    SoftBlendFill(dst.get(), ALL, 6, 6, 20, 20, Color{0, 0, 255, 255});
    EXPECT_EQ(At(dst.get(), 7, 7), 0xff0000ffu);
    EXPECT_EQ(At(dst.get(), 5, 5), BG) << "fills start at their corner";
}

} // namespace
} // namespace edgefall::gfx
