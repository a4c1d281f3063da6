// Solid-colour images (no picture) under a fill, drawn by the scene renderer into an offscreen
// frame: a radial fill must sweep the same sector a picture's would, not paint the rectangle.
#include "GfxFixture.h"
#include "support/World.h"

#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/UIRect.h"

#include <utility>
#include <vector>

namespace edgefall::gfx {
namespace {

using testing::GfxTest;
using testing::Near;

constexpr Color RING{0, 200, 0, 255};
constexpr Color CLEAR = BLACK; // the engine's clear colour without a camera

TEST_F(GfxTest, SolidImagesFillRadiallyAsPicturesDo) {
    Renderer& r = Make();
    edgefall::testing::World world(&r);
    GameObject* canvas = world.Create("canvas");
    canvas->AddComponent<Canvas>();
    GameObject* ring = world.Create("ring", &canvas->transform());
    ring->AddComponent<UIRect>()->sizeDelta = {200.f, 200.f};
    ring->transform().SetLocalPosition({200.f, 200.f, 0.f}); // covers 100..300 both ways
    auto* img = ring->AddComponent<Image>();
    img->color = RING;
    img->fillMethod = FillMethod::Radial360;

    struct Case {
        const char* name;
        int origin;
        float amount;
        bool clockwise;
        float rotation;
        std::vector<std::pair<int, int>> filled, empty;
    };
    const Case cases[] = {
        {"a quarter from the top", 2, 0.25f, true, 0.f, {{250, 150}}, {{150, 150}, {250, 250}, {150, 250}}},
        {"half from the bottom, counter-clockwise",
         0,
         0.5f,
         false,
         0.f,
         {{250, 150}, {250, 250}},
         {{150, 150}, {150, 250}}},
        {"three quarters from the right",
         1,
         0.75f,
         true,
         0.f,
         {{250, 250}, {150, 250}, {150, 150}},
         {{250, 150}}},
        {"a quarter from the top, turned a quarter",
         2,
         0.25f,
         true,
         90.f,
         {{250, 250}},
         {{250, 150}, {150, 150}, {150, 250}}},
        {"a sliver", 2, 0.02f, true, 0.f, {{203, 140}}, {{197, 140}, {250, 150}, {250, 250}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        img->fillOrigin = c.origin;
        img->fillAmount = c.amount;
        img->fillClockwise = c.clockwise;
        ring->transform().SetLocalRotationZ(c.rotation);
        world.Step();
        const auto f = Shot();
        for (auto [x, y] : c.filled)
            EXPECT_TRUE(Near(f->At(x, y), RING)) << "at " << x << "," << y;
        for (auto [x, y] : c.empty)
            EXPECT_TRUE(Near(f->At(x, y), CLEAR)) << "at " << x << "," << y;
        EXPECT_TRUE(Near(f->At(350, 200), CLEAR)) << "outside the rectangle";
    }

    // Full and empty amounts: the whole rectangle, then nothing.
    img->fillAmount = 1.f;
    world.Step();
    auto f = Shot();
    EXPECT_TRUE(Near(f->At(150, 150), RING));
    img->fillAmount = 0.f;
    world.Step();
    f = Shot();
    EXPECT_TRUE(Near(f->At(250, 150), CLEAR));
}

} // namespace
} // namespace edgefall::gfx
