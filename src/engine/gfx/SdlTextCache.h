#pragma once
// Rich text for SdlRenderer through SDL2_ttf. Lays the runs out (wrapping at spaces, aligning
// each line) and keeps a texture per (run text, size, colour, outline, bold), dropped least
// recently used first past the byte budget. The alpha of a colour is applied when drawing, so a
// fading text reuses its textures. A text whose size changes from frame to frame (a pop, a
// pulse) is laid out and rasterised at one size from a short ladder and its bitmaps scaled, so
// an animation renders it once rather than at every size it passes; at rest it is exact again.
#include "engine/gfx/FontLocator.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/RichText.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

namespace edgefall::gfx {

class SdlTextCache final {
  public:
    SdlTextCache(SDL_Renderer* renderer, FontPaths fonts, std::size_t budgetBytes, RenderStats& stats);
    ~SdlTextCache();
    SdlTextCache(const SdlTextCache&) = delete;
    SdlTextCache& operator=(const SdlTextCache&) = delete;

    bool available() const { return m_Available; }
    // clip: with a direct canvas, the pixels are blended straight into it inside clip.
    void Draw(std::string_view richText, const TextStyle& style, const RectF& box,
              const SDL_Rect* clip = nullptr);
    // An offscreen ARGB8888 canvas the texts may be drawn straight into (their pixels are kept).
    void SetDirectCanvas(SDL_Surface* canvas) { m_Canvas = canvas; }
    // Drawn texts arrive with their style and box already scaled by this (a frame drawn smaller
    // than the canvas); the pixel sizes in their tags are scaled to match. Measure stays in canvas
    // units.
    void SetDrawScale(float scale) { m_DrawScale = scale; }
    // Past it the least recently used texts go, at the next text rendered.
    void SetBudget(std::size_t bytes) { m_Budget = bytes; }
    Vec2 Measure(std::string_view richText, const TextStyle& style, float wrapWidth);

    void SetFrame(std::uint64_t frame) { m_Frame = frame; }
    std::size_t bytes() const { return m_Bytes; }
    std::size_t entryCount() const { return m_Entries.size(); }

  private:
    struct FontSlot {
        int size = 0;
        bool bold = false;
        int outline = 0;
        TTF_Font* font = nullptr;
        int ascent = 0;
        int lineSkip = 0;
    };
    struct KeyView {
        std::string_view text;
        int size;
        std::uint32_t rgb;
        std::uint32_t outlineRgba;
        int outline;
        bool bold;
        bool operator==(const KeyView&) const = default;
    };
    struct Key {
        std::string text;
        int size;
        std::uint32_t rgb;
        std::uint32_t outlineRgba;
        int outline;
        bool bold;
        KeyView view() const { return {text, size, rgb, outlineRgba, outline, bold}; }
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(const KeyView& k) const;
        std::size_t operator()(const Key& k) const { return (*this)(k.view()); }
    };
    struct KeyEq {
        using is_transparent = void;
        static KeyView V(const Key& k) { return k.view(); }
        static KeyView V(const KeyView& k) { return k; }
        template <typename A, typename B> bool operator()(const A& a, const B& b) const {
            return V(a) == V(b);
        }
    };
    struct Entry {
        SDL_Texture* texture = nullptr;
        int w = 0;
        int h = 0;
        std::size_t bytes = 0;
        std::uint64_t lastUsed = 0;
        SDL_Surface* pixels = nullptr; // with a direct canvas
    };
    struct Piece {
        std::uint32_t run;
        std::uint32_t begin;
        std::uint32_t end;
        std::uint32_t line;
        float x;
    };
    struct Line {
        float width = 0.f;
        float ascent = 0.f;
        float height = 0.f;
        float top = 0.f;
    };

    const FontSlot* Font(int size, bool bold, int outline);
    float TextWidth(const FontSlot& font, std::string_view text);
    bool Layout(std::string_view richText, const TextStyle& style, float wrapWidth, Vec2& size,
                float tagScale = 1.f);
    const Entry* Texture(const KeyView& key);
    // The size to lay the text out and rasterise at: its own, or while it moves a ladder size.
    int RasterSize(std::string_view richText, const TextStyle& style);
    void Evict();

    SDL_Renderer* m_Renderer;
    FontPaths m_Fonts;
    std::size_t m_Budget;
    RenderStats& m_Stats;
    SDL_Surface* m_Canvas = nullptr;
    float m_DrawScale = 1.f;
    bool m_Available = false;
    bool m_TtfInit = false;
    std::size_t m_Bytes = 0;
    std::uint64_t m_Frame = 0;
    std::deque<FontSlot> m_Slots; // deque: slot pointers stay valid as fonts open
    std::unordered_map<Key, Entry, KeyHash, KeyEq> m_Entries;
    // Measured widths by font and text: shaping a text costs more than drawing it, and most texts
    // are laid out again every frame.
    struct WidthKey {
        const FontSlot* font;
        std::string_view text;
        bool operator==(const WidthKey&) const = default;
    };
    struct WidthHash {
        std::size_t operator()(const WidthKey& k) const {
            return std::hash<std::string_view>{}(k.text) ^ (std::hash<const void*>{}(k.font) << 1);
        }
    };
    static constexpr std::size_t MAX_WIDTHS = 4096;
    std::unordered_map<WidthKey, float, WidthHash> m_Widths; // keys view m_WidthTexts
    std::deque<std::string> m_WidthTexts;
    // The size each text was last drawn at, and the ladder size it is drawn from while it moves.
    struct Motion {
        std::uint64_t frame = 0;
        float size = 0.f;
        int rasterSize = 0;
    };
    struct MotionHash {
        std::size_t operator()(const std::string& k) const { return std::hash<std::string>{}(k); }
    };
    static constexpr std::size_t MAX_MOTIONS = 4096;
    std::unordered_map<std::string, Motion, MotionHash> m_Motions;
    std::string m_MotionKey;
    // Scratch reused across calls so a steady frame allocates nothing.
    std::vector<TextRun> m_Runs;
    std::vector<Piece> m_Pieces;
    std::vector<Line> m_Lines;
    std::string m_Scratch;
};

} // namespace edgefall::gfx
