/*
 * Records the draw calls of a real frame and compares their order and geometry with values worked
 * out by hand. World sprites come first by sorting order, then canvases by theirs. The recorder
 * starts its list afresh at each BeginFrame, so what the test reads after a step is the last frame
 * that was begun. The later steps rely on that to tell a skipped frame from a redrawn one.
 */
#include "support/World.h"

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/FillBar.h"
#include "engine/Image.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "engine/UIRect.h"
#include "engine/gfx/Renderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace edgefall {
namespace {

// Built by aggregate initialisation in this member order; a shorter list such as {"rect", r, c}
// leaves the remaining fields at their defaults, so moving a field breaks the calls below.
struct Call {
    std::string what; // image key, "rect" or the text
    gfx::RectF dst{};
    gfx::Color color{};
    float rotation = 0.f;
    gfx::Fill fill{};
    float textSize = 0.f;
};

class Recorder final : public gfx::Renderer {
  public:
    std::vector<Call> calls;
    int frames = 0;
    void BeginFrame(gfx::Color) override {
        // Without a BeginFrame the old calls stay, which is how the suspended case below can be
        // seen.
        calls.clear();
        ++frames;
    }
    void EndFrame() override {}
    void DrawImage(std::string_view key, const gfx::RectF& dst, float rot, gfx::Vec2, gfx::Color tint,
                   const gfx::Fill& fill) override {
        calls.push_back({std::string(key), dst, tint, rot, fill});
    }
    void DrawRect(const gfx::RectF& r, gfx::Color c, float) override { calls.push_back({"rect", r, c}); }
    void DrawLine(gfx::Vec2, gfx::Vec2, float, gfx::Color) override {}
    void DrawPolygon(std::span<const gfx::Vertex>, std::span<const int>) override {
        // Keeps only the name: enough for an unexpected polygon to upset the call count.
        calls.push_back({"polygon"});
    }
    void DrawText(std::string_view text, const gfx::TextStyle& s, const gfx::RectF& box) override {
        Call c{std::string(text), box, s.color};
        c.textSize = s.size;
        calls.push_back(c);
    }
    gfx::Vec2 MeasureText(std::string_view, const gfx::TextStyle&, float) override { return {}; }
    gfx::Vec2 ImageSize(std::string_view) override { return {}; }
    void PushClip(const gfx::RectF&) override {}
    void PopClip() override {}
    bool SavePng(const std::string&) override { return false; }
};

TEST(SceneRendererTest, WorldBySortingOrderThenCanvasesWithGroupsScaleAndFill) {
    Recorder rec;
    testing::World world(&rec);
    // The size is half the visible height: 1280 px / (2 * 6.4) = 100.
    world.Create("cam")->AddComponent<Camera>()->orthographicSize = 6.4f; // 100 px per unit

    auto* back = world.Add<SpriteRenderer>("bg");
    back->sprite = "bg/stage_01";
    back->sortingOrder = -1;
    // 7.2 x 12.8 units at 100 px each is 720 x 1280, the whole screen.
    back->size = {7.2f, 12.8f};
    auto* enemy = world.Add<SpriteRenderer>("enemy");
    enemy->sprite = "enemy/slime";
    enemy->sortingOrder = 5;
    enemy->flipX = true;
    enemy->transform().SetPosition({1.f, 0.f, 0.f});
    auto* hidden = world.Add<SpriteRenderer>("hidden");
    hidden->sprite = "never";
    // Must leave no draw; it would raise the count of 4 below.
    hidden->gameObject().SetActive(false);

    // The popup is created before the HUD but has the higher order, so drawing in creation order
    // would fail the test.
    GameObject* top = world.Create("popup");
    top->AddComponent<Canvas>()->sortingOrder = 2;
    GameObject* label = world.Create("label", &top->transform());
    label->AddComponent<UIRect>()->sizeDelta = {200.f, 50.f};
    label->transform().SetLocalPosition({360.f, 100.f, 0.f});
    // Doubles 200 x 50 to 400 x 100 about the position (360, 100), so the box starts at 360 - 200
    // = 160 and 100 - 50 = 50. The text size is scaled by the same factor.
    label->transform().SetLocalScale(2.f);
    label->AddComponent<Text>()->text = "hello";

    GameObject* hud = world.Create("hud");
    hud->AddComponent<Canvas>()->sortingOrder = 1;
    // Halves the alpha of what lies below: 255 * 0.5 = 127.5, drawn as 128.
    hud->AddComponent<CanvasGroup>()->alpha = 0.5f;
    GameObject* barObj = world.Create("bar", &hud->transform());
    barObj->AddComponent<UIRect>()->sizeDelta = {400.f, 20.f};
    // The position is the middle of the 400 x 20 bar, so its corner is at 360 - 200 = 160 and 1200
    // - 10 = 1190.
    barObj->transform().SetLocalPosition({360.f, 1200.f, 0.f});
    auto* fill = barObj->AddComponent<Image>();
    fill->sprite = "ui/bar";
    fill->fillMethod = gfx::FillMethod::Horizontal;
    auto* bar = barObj->AddComponent<FillBar>();
    bar->fill = fill;
    bar->SetMaxValue(1000);
    // 250 of 1000 gives the fill amount 0.25.
    bar->SetValue(250);

    world.Step();
    ASSERT_EQ(rec.calls.size(), 4u);
    EXPECT_EQ(rec.calls[0].what, "bg/stage_01");
    EXPECT_EQ(rec.calls[0].dst, (gfx::RectF{0.f, 0.f, 720.f, 1280.f}));
    EXPECT_EQ(rec.calls[1].what, "enemy/slime");
    EXPECT_LT(rec.calls[1].dst.w, 0.f) << "mirrored";
    EXPECT_EQ(rec.calls[2].what, "ui/bar") << "the lower canvas first";
    EXPECT_EQ(rec.calls[2].color.a, 128);
    EXPECT_FLOAT_EQ(rec.calls[2].fill.amount, 0.25f);
    EXPECT_EQ(rec.calls[2].dst, (gfx::RectF{160.f, 1190.f, 400.f, 20.f}));
    EXPECT_EQ(rec.calls[3].what, "hello");
    EXPECT_FLOAT_EQ(rec.calls[3].textSize, 64.f);
    EXPECT_EQ(rec.calls[3].dst, (gfx::RectF{160.f, 50.f, 400.f, 100.f}));

    hud->SetActive(false);
    world.Step();
    EXPECT_EQ(rec.calls.size(), 3u);

    // Suspended: no frame is begun and the last one's draws stay as they were.
    rec.SetSuspended(true);
    const int framesBefore = rec.frames;
    // The bar is back while drawing is suspended: a redraw would record 4 calls, so 3 shows that
    // the old list was kept.
    hud->SetActive(true);
    world.Step();
    EXPECT_EQ(rec.frames, framesBefore);
    EXPECT_EQ(rec.calls.size(), 3u);
    rec.SetSuspended(false);
    world.Step();
    EXPECT_EQ(rec.calls.size(), 4u);
}

} // namespace
} // namespace edgefall
