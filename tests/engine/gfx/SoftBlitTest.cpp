#include "engine/gfx/SoftBlit.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>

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

// Straight alpha "over", channel by channel, as the blend is defined: the tint multiplies each
// channel (x * t / 255, rounded), then opacity a in 0..256 weighs source against canvas.
std::uint32_t Expected(std::uint32_t d, std::uint32_t s, Color tint) {
    auto widen = [](unsigned v) { return v + (v >> 7); };
    const unsigned t[4] = {tint.b, tint.g, tint.r, tint.a};
    unsigned sc[4], dc[4];
    for (int i = 0; i < 4; ++i) {
        sc[i] = unsigned(std::lround(double((s >> (8 * i)) & 0xffu) * t[i] / 255.0));
        dc[i] = (d >> (8 * i)) & 0xffu;
    }
    const unsigned a = widen(sc[3]);
    sc[3] = 255;
    std::uint32_t out = 0;
    for (int i = 0; i < 4; ++i)
        out |= ((sc[i] * a + dc[i] * (256 - a)) >> 8) << (8 * i);
    return out;
}

// Runs of clear, solid and part-clear texels in random colours, over a random canvas: every
// pixel of every run length must come out as the per-pixel blend says, whatever the row's
// alignment.
TEST(SoftBlitTest, BlendsMatchThePerPixelRuleAtEveryAlignment) {
    std::mt19937 rng(7);
    const int W = 37, H = 9;
    const Surface src = Make(W, H, 0);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const std::uint32_t rgb = rng() & 0xffffffu;
            const int run = (x / 5 + y) % 3;
            const std::uint32_t a = run == 0 ? 0u : run == 1 ? 255u : rng() & 0xffu;
            At(src.get(), x, y) = (a << 24) | rgb;
        }
    const Surface canvas = Make(64, 16, 0);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 64; ++x)
            At(canvas.get(), x, y) = rng();
    SDL_SetSurfaceBlendMode(canvas.get(), SDL_BLENDMODE_NONE);
    const SDL_Rect all{0, 0, 64, 16};
    const Color tints[] = {WHITE, Color{255, 255, 255, 100}, Color{200, 90, 30, 255}, Color{10, 250, 128, 7}};
    for (const Color tint : tints)
        for (int ox = 0; ox < 5; ++ox) {
            SCOPED_TRACE(testing::Message() << "tint alpha " << int(tint.a) << ", offset " << ox);
            const Surface dst = Make(64, 16, 0);
            SDL_BlitSurface(canvas.get(), nullptr, dst.get(), nullptr);
            SoftDrawImage(dst.get(), all, src.get(), {0, 0, W, H}, {float(ox), 3.f, float(W), float(H)}, 0.f,
                          {}, false, false, tint, false);
            int wrong = 0;
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x)
                    wrong += At(dst.get(), ox + x, 3 + y) !=
                             Expected(At(canvas.get(), ox + x, 3 + y), At(src.get(), x, y), tint);
            EXPECT_EQ(wrong, 0);
            EXPECT_EQ(At(dst.get(), ox + W, 3), At(canvas.get(), ox + W, 3)) << "past the copy";
        }

    for (const std::uint8_t alpha : {std::uint8_t(1), std::uint8_t(128), std::uint8_t(254)}) {
        const Surface dst = Make(64, 16, 0);
        SDL_BlitSurface(canvas.get(), nullptr, dst.get(), nullptr);
        const Color c{30, 160, 250, alpha};
        SoftBlendFill(dst.get(), all, 3, 1, 42, 15, c);
        int wrong = 0;
        for (int y = 1; y < 15; ++y)
            for (int x = 3; x < 42; ++x)
                wrong += At(dst.get(), x, y) !=
                         Expected(At(canvas.get(), x, y), (std::uint32_t(alpha) << 24) | 0x1ea0fau, WHITE);
        EXPECT_EQ(wrong, 0) << "fill alpha " << int(alpha);
        EXPECT_EQ(At(dst.get(), 42, 5), At(canvas.get(), 42, 5));
    }
}

// The window's scaler: smooth and in range whatever the size, exact at 1:1, only inside the
// target rectangle and the surface.
TEST(SoftScalerTest, ScalesTheWholeSourceIntoTheRectangle) {
    // A horizontal ramp 0..255 in every channel, 256 x 64.
    Surface src = Make(256, 64, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 256; ++x)
            At(src.get(), x, y) = 0xff000000u | std::uint32_t(x) * 0x010101u;
    SoftScaler scaler;
    for (const SDL_Rect out : {SDL_Rect{10, 5, 192, 48}, SDL_Rect{0, 0, 256, 64}, SDL_Rect{3, 2, 333, 91}}) {
        SCOPED_TRACE(out.w);
        Surface dst = Make(360, 100, 0xff123456u);
        scaler.Scale(src.get(), dst.get(), out);
        int last = -1;
        for (int x = out.x; x < out.x + out.w; ++x) {
            const std::uint32_t p = At(dst.get(), x, out.y + out.h / 2);
            const int v = int(p & 0xff);
            EXPECT_EQ(p >> 24, 0xffu);
            EXPECT_EQ(int((p >> 8) & 0xff), v); // channels stay apart
            EXPECT_GE(v, last) << "the ramp stays a ramp at " << x;
            // Each pixel shows the source where its centre falls, within a step of the weights.
            const float centre = (float(x - out.x) + 0.5f) * 256.f / float(out.w) - 0.5f;
            EXPECT_NEAR(float(v), std::clamp(centre, 0.f, 255.f), 2.5f) << x;
            last = v;
        }
        if (out.x > 0) {
            EXPECT_EQ(At(dst.get(), out.x - 1, out.y), 0xff123456u) << "left of it untouched";
        }
        if (out.y > 0) {
            EXPECT_EQ(At(dst.get(), out.x, out.y - 1), 0xff123456u) << "above it untouched";
        }
        EXPECT_EQ(At(dst.get(), out.x + out.w, out.y + out.h), 0xff123456u) << "past it untouched";
        if (out.w == 256) {
            EXPECT_EQ(At(dst.get(), 77, 30), At(src.get(), 77, 30)) << "1:1 is a copy";
        }
    }

    // Enlarged (a smaller frame shown in a larger window), down the rows as across them: a
    // vertical ramp stays a ramp, each row showing the source where its centre falls.
    Surface tall = Make(40, 64, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 40; ++x)
            At(tall.get(), x, y) = 0xff000000u | std::uint32_t(y * 4) * 0x010101u;
    for (const SDL_Rect out : {SDL_Rect{0, 0, 72, 115}, SDL_Rect{5, 3, 300, 97}}) {
        SCOPED_TRACE(out.h);
        Surface dst = Make(320, 120, 0xff123456u);
        scaler.Scale(tall.get(), dst.get(), out);
        int last = -1;
        for (int y = out.y; y < out.y + out.h; ++y) {
            const std::uint32_t p = At(dst.get(), out.x + out.w / 2, y);
            const int v = int(p & 0xff);
            EXPECT_EQ(p >> 24, 0xffu);
            EXPECT_EQ(int((p >> 16) & 0xff), v);
            EXPECT_GE(v, last) << "the ramp stays a ramp at row " << y;
            const float centre = (float(y - out.y) + 0.5f) * 64.f / float(out.h) - 0.5f;
            EXPECT_NEAR(float(v), std::clamp(centre, 0.f, 63.f) * 4.f, 4.5f) << y;
            EXPECT_EQ(At(dst.get(), out.x + 1, y), p) << "every column of a row alike";
            last = v;
        }
        EXPECT_EQ(At(dst.get(), out.x + out.w, out.y + out.h), 0xff123456u) << "past it untouched";
    }

    // Rows blend too: black over white halves, shrunk to half height, meet in grey.
    Surface halves = Make(8, 8, 0xffffffffu);
    const SDL_Rect top{0, 0, 8, 4};
    SDL_FillRect(halves.get(), &top, 0xff000000u);
    Surface small = Make(8, 4, 0);
    scaler.Scale(halves.get(), small.get(), {0, 0, 8, 4});
    EXPECT_EQ(At(small.get(), 4, 0) & 0xff, 0u);
    EXPECT_EQ(At(small.get(), 4, 3) & 0xff, 0xffu);
    EXPECT_GT(At(small.get(), 4, 2) & 0xff, 40u);

    // A rectangle hanging off the surface writes only what lies on it.
    Surface tiny = Make(20, 20, 0xff000000u);
    scaler.Scale(src.get(), tiny.get(), {-100, -10, 400, 100});
    EXPECT_NE(At(tiny.get(), 19, 19), 0xff000000u);
}

} // namespace
} // namespace edgefall::gfx
