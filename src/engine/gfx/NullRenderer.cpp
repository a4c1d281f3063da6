#include "engine/Log.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/RichText.h"

#include <algorithm>
#include <vector>

namespace edgefall::gfx {
namespace {

// Rough advance of a glyph as a fraction of the font size (close to NanumGothic).
float ApproxAdvance(char32_t cp) {
    if (cp == ' ') return 0.3f;
    if (cp >= 0x1100 && cp < 0x11FF) return 1.f; // jamo
    if (cp >= 0x2E80) return 1.f;                 // Hangul syllables, CJK, full width
    return 0.55f;
}

constexpr float LINE_HEIGHT = 1.15f;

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

    Vec2 MeasureText(std::string_view richText, const TextStyle& style, float wrapWidth) override {
        ParseRichText(richText, style.color, style.size, style.bold, m_Runs);
        float maxWidth = 0.f, lineWidth = 0.f, lineHeight = 0.f, total = 0.f;
        auto endLine = [&] {
            maxWidth = std::max(maxWidth, lineWidth);
            total += (lineHeight > 0.f ? lineHeight : style.size) * LINE_HEIGHT;
            lineWidth = lineHeight = 0.f;
        };
        for (const TextRun& run : m_Runs) {
            if (run.lineBreak) {
                endLine();
                continue;
            }
            for (size_t i = 0; i < run.text.size();) {
                const float adv = ApproxAdvance(NextCodepoint(run.text, i)) * run.size;
                if (wrapWidth > 0.f && lineWidth > 0.f && lineWidth + adv > wrapWidth) endLine();
                lineWidth += adv;
                lineHeight = std::max(lineHeight, run.size);
            }
        }
        endLine();
        return {maxWidth, total};
    }

    bool SavePng(const std::string&) override {
        Log::Error("gfx: no frame to save (null renderer)");
        return false;
    }

private:
    std::vector<TextRun> m_Runs;
};

} // namespace

std::unique_ptr<Renderer> CreateNullRenderer() { return std::make_unique<NullRenderer>(); }

} // namespace edgefall::gfx
