/*
 * Stands in for a renderer in headless runs: drawing and clipping calls are ignored, while text
 * measuring still gives callers an estimated size to lay out with.
 */
#include "engine/Log.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/RichText.h"

#include <vector>

namespace edgefall::gfx {
namespace {

class NullRenderer final : public Renderer {
  public:
    void BeginFrame(Color) override {}
    void EndFrame() override {}
    void DrawImage(std::string_view, const RectF&, float, Vec2, Color, const Fill&) override {}
    void DrawRect(const RectF&, Color, float) override {}
    void DrawLine(Vec2, Vec2, float, Color) override {}
    void DrawPolygon(std::span<const Vertex>, std::span<const int>) override {}
    void DrawText(std::string_view, const TextStyle&, const RectF&) override {}
    Vec2 ImageSize(std::string_view) override { return {}; }
    void PushClip(const RectF&) override {}
    void PopClip() override {}

    // Only the size, the bold flag and wrapWidth reach the estimate; style.wrap is not looked at,
    // so wrapping is asked for through wrapWidth.
    Vec2 MeasureText(std::string_view richText, const TextStyle& style, float wrapWidth) override {
        return ApproxMeasureText(richText, style.size, style.bold, wrapWidth, m_Runs);
    }

    bool SavePng(const std::string&) override {
        Log::Error("gfx: no frame to save (null renderer)");
        return false;
    }

  private:
    // Handed to ApproxMeasureText on each call; a member, so its storage outlives one measurement.
    std::vector<TextRun> m_Runs;
};

} // namespace

std::unique_ptr<Renderer> CreateNullRenderer() {
    return std::make_unique<NullRenderer>();
}

} // namespace edgefall::gfx
