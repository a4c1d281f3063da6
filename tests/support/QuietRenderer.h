#pragma once
// A renderer that draws nothing and measures nothing: a test's own renderer derives from it and
// overrides only what it records or measures.
#include "engine/gfx/Renderer.h"

namespace edgefall::testing {

class QuietRenderer : public gfx::Renderer {
  public:
    void BeginFrame(gfx::Color) override {}
    void EndFrame() override {}
    void DrawImage(std::string_view, const gfx::RectF&, float, gfx::Vec2, gfx::Color,
                   const gfx::Fill&) override {}
    void DrawRect(const gfx::RectF&, gfx::Color, float) override {}
    void DrawLine(gfx::Vec2, gfx::Vec2, float, gfx::Color) override {}
    void DrawPolygon(std::span<const gfx::Vertex>, std::span<const int>) override {}
    void DrawText(std::string_view, const gfx::TextStyle&, const gfx::RectF&) override {}
    gfx::Vec2 MeasureText(std::string_view, const gfx::TextStyle&, float) override { return {}; }
    gfx::Vec2 ImageSize(std::string_view) override { return {}; }
    void PushClip(const gfx::RectF&) override {}
    void PopClip() override {}
    bool SavePng(const std::string&) override { return false; }
};

} // namespace edgefall::testing
