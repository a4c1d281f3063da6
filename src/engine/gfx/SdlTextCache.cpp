/*
 * Turns rich text into cached SDL textures and draws them. A draw picks a raster size, lays the
 * text out into runs, pieces and lines, then fetches or renders one bitmap per piece and places
 * it, scaled if need be. The layout sits in shared member buffers that the next layout overwrites.
 * Bitmaps are keyed by text and look, stamped with the frame that last used them, and dropped
 * stalest first once the byte budget is passed. Fonts open on demand and stay open until
 * destruction; after one fails to open, nothing more is drawn and measuring falls back to an
 * approximation.
 */
#include "engine/gfx/SdlTextCache.h"

#include "engine/gfx/SoftBlit.h"

#include "engine/Log.h"

#include <algorithm>
#include <cmath>
#include <spdlog/fmt/fmt.h>

namespace edgefall::gfx {
namespace {

constexpr int MAX_FONT_SIZE = 512;

// Alpha is left out, so texts that differ only in opacity share a key.
std::uint32_t Rgb(Color c) {
    return (std::uint32_t(c.r) << 16) | (std::uint32_t(c.g) << 8) | c.b;
}

int FontSize(float size) {
    return std::clamp(int(std::lround(size)), 1, MAX_FONT_SIZE);
}

// Sizes a moving text is rasterised at. The first is about the peak of a damage number's pop,
// so most pops need one.
constexpr int LADDER[] = {64, 96, 128, 192, 256, 384, MAX_FONT_SIZE};
// Below this a text is unreadable anyway: it is drawn from the ladder rather than rasterised.
constexpr int SMALLEST_EXACT = 8;
// How far a ladder bitmap may be enlarged, and the headroom a new ladder size leaves for growth.
constexpr float MAX_ENLARGE = 1.4f;
constexpr float GROWTH_ROOM = 1.25f;

// The outline's colour as kept in a bitmap: its opacity relative to the text's, which is applied
// when drawing, so a text fading as a whole (outline and all) keeps its bitmaps. Quantised so
// that the two opacities rounding apart as they fade do not make new ones.
std::uint32_t OutlineKey(const TextStyle& style) {
    const Color o = style.outlineColor;
    // Fading keeps the ratio: outline 128 on text 255 gives 128, and outline 64 on text 128 gives
    // (64 * 255 + 64) / 128 = 128 too. A fully transparent text would divide by zero, so the
    // outline's own alpha stands in.
    unsigned a =
        style.color.a > 0 ? std::min(255u, (unsigned(o.a) * 255u + style.color.a / 2u) / style.color.a) : o.a;
    // Rounds to the nearest multiple of 8: 124 to 131 all become 128. 255 would round to 256 and
    // spill into the colour bits, hence the cap.
    a = std::min(255u, (a + 4u) / 8u * 8u);
    return (Rgb(o) << 8) | a;
}

// The smallest step not below the size: 75 gives 96, and anything above the last step gives the
// last step.
int LadderSize(float size) {
    for (int step : LADDER)
        if (float(step) >= size) return step;
    return MAX_FONT_SIZE;
}

// In bitmap pixels. Any positive width gets at least one pixel, so a thin outline does not vanish;
// the negated test also turns NaN into 0.
int OutlinePx(const TextStyle& style) {
    if (!(style.outlineWidth > 0.f)) return 0;
    return std::clamp(int(std::lround(style.outlineWidth)), 1, 32);
}

} // namespace

// Hashes the view form, so a lookup does not have to build a Key with its own string.
std::size_t SdlTextCache::KeyHash::operator()(const KeyView& k) const {
    std::size_t h = std::hash<std::string_view>{}(k.text);
    auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(std::size_t(k.size));
    mix(k.rgb);
    mix(k.outlineRgba);
    // Doubling leaves the low bit free for the weight: outline 3 gives 6 regular and 7 bold.
    mix(std::size_t(k.outline) * 2 + (k.bold ? 1 : 0));
    return h;
}

SdlTextCache::SdlTextCache(SDL_Renderer* renderer, FontPaths fonts, std::size_t budgetBytes,
                           RenderStats& stats)
    : m_Renderer(renderer), m_Fonts(std::move(fonts)), m_Budget(budgetBytes), m_Stats(stats) {
    if (m_Fonts.regular.empty()) return; // already logged by the locator
    if (TTF_Init() != 0) {
        Log::Error(fmt::format("gfx: SDL_ttf could not start: {}; texts will not be drawn", TTF_GetError()));
        return;
    }
    m_TtfInit = true;
    // Open one face now so a wrong path is reported at start-up, not at the first text.
    m_Available = true;
    // Font refuses while m_Available is false, so the flag has to be raised before this call.
    if (!Font(32, false, 0)) m_Available = false;
}

// The textures belong to the renderer, so the cache must go before it. Fonts have to be closed
// before TTF_Quit, which runs only if TTF_Init succeeded.
SdlTextCache::~SdlTextCache() {
    for (auto& [key, e] : m_Entries) {
        SDL_DestroyTexture(e.texture);
        if (e.pixels) SDL_FreeSurface(e.pixels);
    }
    for (FontSlot& s : m_Slots)
        TTF_CloseFont(s.font);
    if (m_TtfInit) TTF_Quit();
}

// Callers hold the returned pointer across further Font calls, and m_Widths uses it as a key, so
// growing m_Slots must not move its elements and a slot must not be closed while the cache is in
// use.
const SdlTextCache::FontSlot* SdlTextCache::Font(int size, bool bold, int outline) {
    if (!m_Available) return nullptr;
    for (const FontSlot& s : m_Slots)
        if (s.size == size && s.bold == bold && s.outline == outline) return &s;
    const bool ownBold = bold && !m_Fonts.bold.empty();
    const std::string& path = ownBold ? m_Fonts.bold : m_Fonts.regular;
    TTF_Font* font = TTF_OpenFont(path.c_str(), size);
    if (!font) {
        Log::Error(
            fmt::format("gfx: cannot open font '{}': {}; texts will not be drawn", path, TTF_GetError()));
        m_Available = false;
        return nullptr;
    }
    // Bold is synthesised only when there is no bold file; styling a real bold face would thicken
    // it twice.
    if (bold && !ownBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    // The outline is a state of the SDL_ttf font, so each outline width has a slot of its own
    // instead of switching a shared face back and forth.
    if (outline > 0) TTF_SetFontOutline(font, outline);
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    FontSlot slot{size, bold, outline, font, TTF_FontAscent(font), TTF_FontLineSkip(font)};
    m_Slots.push_back(slot);
    return &m_Slots.back();
}

float SdlTextCache::TextWidth(const FontSlot& font, std::string_view text) {
    if (text.empty()) return 0.f;
    if (auto it = m_Widths.find({&font, text}); it != m_Widths.end()) return it->second;
    // SDL_ttf wants a zero-terminated string, and the view may be a slice from the middle of a
    // longer text.
    m_Scratch.assign(text);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font.font, m_Scratch.c_str(), &w, &h) != 0) return 0.f;
    if (m_Widths.size() >= MAX_WIDTHS) { // a long session of changing numbers: start over
        // The map's keys view the strings in m_WidthTexts, so the two are cleared together; for
        // the same reason, adding a text must not move the stored ones.
        m_Widths.clear();
        m_WidthTexts.clear();
    }
    m_WidthTexts.emplace_back(text);
    m_Widths.emplace(WidthKey{&font, m_WidthTexts.back()}, float(w));
    return float(w);
}

// False only when a font cannot be had; the buffers may then be half filled. An empty text
// succeeds with size zero. A wrapWidth of 0 or less turns wrapping off, but explicit line breaks
// still count.
bool SdlTextCache::Layout(std::string_view richText, const TextStyle& style, float wrapWidth, Vec2& size,
                          float tagScale) {
    size = {};
    // Alpha goes in as 255 because Draw multiplies each run's alpha by the style's; the real value
    // here would be applied twice.
    ParseRichText(richText, Color{style.color.r, style.color.g, style.color.b, 255}, style.size, style.bold,
                  m_Runs, tagScale);
    m_Pieces.clear();
    m_Lines.clear();
    if (m_Runs.empty()) return true;
    const FontSlot* base = Font(FontSize(style.size), style.bold, 0);
    if (!base) return false;

    m_Lines.push_back({});
    float lineX = 0.f;
    auto newLine = [&] {
        m_Lines.push_back({});
        lineX = 0.f;
    };
    // The line's width grows by the trimmed width, so trailing spaces do not push centred or
    // right-aligned text aside, while the cursor moves by the full width so the next word lands
    // after them.
    auto addPiece = [&](std::uint32_t run, std::uint32_t b, std::uint32_t e, float full, float trimmed,
                        const FontSlot& f) {
        Line& line = m_Lines.back();
        const auto lineIndex = std::uint32_t(m_Lines.size() - 1);
        // Adjoining words of one run on one line merge into a single piece, so they share one
        // bitmap and one draw.
        if (!m_Pieces.empty() && m_Pieces.back().run == run && m_Pieces.back().line == lineIndex &&
            m_Pieces.back().end == b) {
            m_Pieces.back().end = e;
        } else {
            m_Pieces.push_back({run, b, e, lineIndex, lineX});
        }
        line.width = std::max(line.width, lineX + trimmed);
        line.ascent = std::max(line.ascent, float(f.ascent));
        line.height = std::max(line.height, float(f.lineSkip));
        lineX += full;
    };

    const bool wrapping = wrapWidth > 0.f;
    for (std::uint32_t ri = 0; ri < m_Runs.size(); ++ri) {
        const TextRun& run = m_Runs[ri];
        if (run.lineBreak) {
            newLine();
            continue;
        }
        const FontSlot* f = Font(FontSize(run.size), run.bold, 0);
        if (!f) return false;
        const std::string_view t = run.text;
        if (!wrapping) {
            const float w = TextWidth(*f, t);
            addPiece(ri, 0, std::uint32_t(t.size()), w, w, *f);
            continue;
        }
        // The word is [p, q) and its trailing spaces [q, e): for "ab  cd" the first round has q =
        // 2 and e = 4. Leading spaces make an empty word.
        size_t p = 0;
        while (p < t.size()) {
            size_t q = p;
            while (q < t.size() && t[q] != ' ')
                ++q;
            size_t e = q;
            while (e < t.size() && t[e] == ' ')
                ++e;
            const float wt = TextWidth(*f, t.substr(p, q - p));
            const float wf = e > q ? TextWidth(*f, t.substr(p, e - p)) : wt;
            // Only the word has to fit, not its spaces: at 80 a word of 20 stays within 100. The
            // lineX test keeps a first word from leaving an empty line above it.
            if (lineX > 0.f && lineX + wt > wrapWidth) newLine();
            if (wt > wrapWidth && q > p) {
                // A word longer than the box: break it between code points, at least one per line.
                size_t cut = p;
                size_t next = p;
                // The first code point is taken unmeasured, so p moves on and the loop ends even
                // if one glyph is wider than the box.
                NextCodepoint(t, next);
                cut = next;
                while (next < q) {
                    size_t probe = next;
                    NextCodepoint(t, probe);
                    if (TextWidth(*f, t.substr(p, probe - p)) > wrapWidth) break;
                    cut = next = probe;
                }
                const float w = TextWidth(*f, t.substr(p, cut - p));
                addPiece(ri, std::uint32_t(p), std::uint32_t(cut), w, w, *f);
                // The rest of the word goes through the loop again. With glyphs of 30 and a width
                // of 100, a five-letter word gives three letters (90), then two (60) that later
                // words can join. At the end of the run no line is opened, so the next run can
                // follow on.
                if (cut < t.size()) newLine();
                p = cut;
                continue;
            }
            addPiece(ri, std::uint32_t(p), std::uint32_t(e), wf, wt, *f);
            p = e;
        }
    }

    float top = 0.f;
    for (Line& line : m_Lines) {
        // A line without pieces, such as a blank one between two breaks, takes the base font's
        // height.
        if (line.height <= 0.f) {
            line.height = float(base->lineSkip);
            line.ascent = float(base->ascent);
        }
        line.top = top;
        top += line.height;
        size.x = std::max(size.x, line.width);
    }
    size.y = top;
    return true;
}

Vec2 SdlTextCache::Measure(std::string_view richText, const TextStyle& style, float wrapWidth) {
    if (!m_Available) return ApproxMeasureText(richText, style.size, style.bold, wrapWidth, m_Runs);
    Vec2 size;
    if (!Layout(richText, style, wrapWidth, size))
        return ApproxMeasureText(richText, style.size, style.bold, wrapWidth, m_Runs);
    if (size.x > 0.f || size.y > 0.f) {
        // The outline sticks out on both sides, so a width of 2 adds 4 to each dimension. Empty
        // text stays zero.
        const float o = float(OutlinePx(style)) * 2.f;
        size = {size.x + o, size.y + o};
    }
    return size;
}

// Null when there is nothing to draw or a step failed; callers skip the piece.
const SdlTextCache::Entry* SdlTextCache::Texture(const KeyView& key) {
    if (auto it = m_Entries.find(key); it != m_Entries.end()) {
        ++m_Stats.textCacheHits;
        // This stamp is what keeps Evict from destroying a texture during the frame that draws it.
        it->second.lastUsed = m_Frame;
        return &it->second;
    }
    const FontSlot* fill = Font(key.size, key.bold, 0);
    if (!fill) return nullptr;
    m_Scratch.assign(key.text);
    const SDL_Color fg{std::uint8_t(key.rgb >> 16), std::uint8_t(key.rgb >> 8), std::uint8_t(key.rgb), 255};
    SDL_Surface* surface = TTF_RenderUTF8_Blended(fill->font, m_Scratch.c_str(), fg);
    if (!surface) return nullptr; // zero-width text (spaces only, say)
    if (key.outline > 0) {
        const FontSlot* outline = Font(key.size, key.bold, key.outline);
        const SDL_Color oc{std::uint8_t(key.outlineRgba >> 24), std::uint8_t(key.outlineRgba >> 16),
                           std::uint8_t(key.outlineRgba >> 8), std::uint8_t(key.outlineRgba)};
        SDL_Surface* back = outline ? TTF_RenderUTF8_Blended(outline->font, m_Scratch.c_str(), oc) : nullptr;
        if (back) {
            SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
            // The outlined bitmap is larger by the outline on each side, so the fill is inset by
            // that much to sit in its middle.
            SDL_Rect at{key.outline, key.outline, surface->w, surface->h};
            SDL_BlitSurface(surface, nullptr, back, &at);
            SDL_FreeSurface(surface);
            surface = back;
        }
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(m_Renderer, surface);
    Entry entry{texture, surface->w, surface->h, std::size_t(surface->w) * std::size_t(surface->h) * 4,
                m_Frame};
    if (!texture) {
        SDL_FreeSurface(surface);
        Log::Error(fmt::format("gfx: cannot make a text texture: {}", SDL_GetError()));
        return nullptr;
    }
    // With a software canvas the entry takes over the surface, since Draw blends from its pixels
    // directly. Both copies then count: 200 x 40 costs 32,000 bytes, or 64,000 with the pixels
    // kept.
    if (m_Canvas && surface->format->format == SDL_PIXELFORMAT_ARGB8888 && !SDL_MUSTLOCK(surface)) {
        entry.pixels = surface;
        entry.bytes *= 2;
    } else {
        SDL_FreeSurface(surface);
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    ++m_Stats.textRenders;
    m_Bytes += entry.bytes;
    auto [it, inserted] = m_Entries.emplace(
        Key{std::string(key.text), key.size, key.rgb, key.outlineRgba, key.outline, key.bold}, entry);
    if (m_Bytes > m_Budget) Evict();
    return &it->second; // Evict never drops what this frame used
}

// Entries used in the current frame are exempt, so the total can stay above the budget when one
// frame needs that much.
void SdlTextCache::Evict() {
    // Drop the stalest quarter at once so a long session does not scan on every new text.
    std::vector<std::pair<std::uint64_t, const Key*>> order;
    order.reserve(m_Entries.size());
    for (const auto& [key, e] : m_Entries)
        if (e.lastUsed < m_Frame) order.emplace_back(e.lastUsed, &key);
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Going below the budget leaves room for new texts before the next scan: 32 MiB is cut to 24.
    const std::size_t target = m_Budget - m_Budget / 4;
    for (const auto& [used, key] : order) {
        if (m_Bytes <= target) break;
        auto it = m_Entries.find(key->view());
        m_Bytes -= it->second.bytes;
        SDL_DestroyTexture(it->second.texture);
        if (it->second.pixels) SDL_FreeSurface(it->second.pixels);
        m_Entries.erase(it);
    }
}

// A resting text gets its exact size and stays sharp. One changing size from frame to frame gets a
// ladder size whose bitmap is reused, instead of a new bitmap for each frame.
int SdlTextCache::RasterSize(std::string_view richText, const TextStyle& style) {
    const int exact = FontSize(style.size);
    // Keyed by what the bitmaps depend on besides the size (alpha is applied when drawing).
    m_MotionKey.assign(richText);
    // The outline enters as sixteenths of the text size, so a text growing along with its outline
    // keeps its record: 2 at 32 and 4 at 64 both give 1.
    const std::uint32_t look[4] = {
        Rgb(style.color), OutlineKey(style),
        std::uint32_t(std::lround(style.outlineWidth * 16.f / std::max(style.size, 1.f))),
        style.bold ? 1u : 0u};
    m_MotionKey.append(reinterpret_cast<const char*>(look), sizeof look);
    auto it = m_Motions.find(m_MotionKey);
    if (it == m_Motions.end()) {
        if (m_Motions.size() >= MAX_MOTIONS) m_Motions.clear(); // a long session of changing numbers
        // A new record carries the current frame, so a text's first draw counts as resting.
        it = m_Motions.emplace(m_MotionKey, Motion{m_Frame, style.size, 0}).first;
    }
    Motion& m = it->second;
    // Drawn last frame at another size. (Two labels of one text at two sizes in one frame look
    // like this too; their exact bitmaps, made while at rest, keep them exact.)
    const bool moving = m.frame + 1 == m_Frame && m.size != style.size;
    m.frame = m_Frame;
    m.size = style.size;
    if (exact >= SMALLEST_EXACT) {
        if (!moving) {
            // Zero means no ladder size is chosen; the next motion starts afresh.
            m.rasterSize = 0;
            return exact;
        }
        // Tags, breaks or wrapping can split the text into pieces with keys of their own, so only
        // plain text can be looked up whole. If its exact bitmap exists, using it costs no
        // rendering.
        const bool onePiece = !style.wrap && richText.find_first_of("<\n") == std::string_view::npos;
        const int outline = OutlinePx(style);
        if (onePiece &&
            m_Entries.find(KeyView{richText, exact, Rgb(style.color), outline > 0 ? OutlineKey(style) : 0,
                                   outline, style.bold}) != m_Entries.end())
            return exact;
    }
    // At 60 the target is 75, giving 96, which serves up to 134.4; at 140 the target of 175 moves
    // it to 192. It never shrinks during a motion, so a text that pops and settles does not step
    // back down through the ladder.
    if (m.rasterSize == 0 || style.size > float(m.rasterSize) * MAX_ENLARGE)
        m.rasterSize = std::max(m.rasterSize, LadderSize(style.size * GROWTH_ROOM));
    return m.rasterSize;
}

void SdlTextCache::Draw(std::string_view richText, const TextStyle& style, const RectF& box,
                        const SDL_Rect* clip) {
    // A text of no size (under a parent scaled to 0 as a pop begins) shows nothing; drawn from
    // the ladder it would come out at the ladder's full size.
    if (!m_Available || style.color.a == 0 || !(style.size > 0.f)) return;
    // Laid out and rasterised at the raster size, drawn scaled by k to the size asked for.
    const int rasterSize = RasterSize(richText, style);
    // Size 60 from a 96 bitmap gives k = 0.625; a box 300 wide then wraps at 480, and an outline
    // of 3 is laid out at 4.8.
    const float k = style.size / float(rasterSize);
    const bool scaled = rasterSize != FontSize(style.size);
    TextStyle laid = style;
    if (scaled) {
        laid.size = float(rasterSize);
        laid.outlineWidth = style.outlineWidth / k;
    }
    Vec2 size;
    if (!Layout(richText, laid, laid.wrap ? box.w / k : 0.f, size, m_DrawScale) || m_Pieces.empty()) return;
    // Size 17.6 uses the bitmap for 18 pixel for pixel; scaling by 0.978 would only blur it.
    const float s = scaled ? k : 1.f;
    size = size * s;
    const int outline = OutlinePx(laid);
    // Without an outline the key is 0, so its unused colour does not split the cache. RasterSize
    // builds its lookup key the same way, and the two must agree.
    const std::uint32_t outlineRgba = outline > 0 ? OutlineKey(style) : 0;

    float y0 = box.y;
    if (style.vAlign == VAlign::Middle)
        y0 += (box.h - size.y) * 0.5f;
    else if (style.vAlign == VAlign::Bottom)
        y0 += box.h - size.y;

    for (const Piece& piece : m_Pieces) {
        const TextRun& run = m_Runs[piece.run];
        const std::string_view text = run.text.substr(piece.begin, piece.end - piece.begin);
        if (text.empty()) continue;
        const Line& line = m_Lines[piece.line];
        float x = box.x + piece.x * s;
        if (style.hAlign == HAlign::Center)
            x += (box.w - line.width * s) * 0.5f;
        else if (style.hAlign == HAlign::Right)
            x += box.w - line.width * s;
        const int fontSize = FontSize(run.size);
        const FontSlot* f = Font(fontSize, run.bold, 0);
        if (!f) return;
        // Puts faces of different sizes on one baseline: with a line ascent of 40, a face of
        // ascent 25 starts 15 lower.
        const float y = y0 + (line.top + (line.ascent - float(f->ascent))) * s;

        const KeyView key{text, fontSize, Rgb(run.color), outlineRgba, outline, run.bold};
        const Entry* e = Texture(key);
        if (!e) continue;
        const int alpha = int(run.color.a) * int(style.color.a) / 255;
        // The fill's corner is floored to a whole pixel, then the bitmap is moved up and left by
        // its outline, so the fill stays where an unoutlined text would be.
        const SDL_FRect dst{std::floor(x) - float(outline) * s, std::floor(y) - float(outline) * s,
                            float(e->w) * s, float(e->h) * s};
        if (m_Canvas && clip && e->pixels) {
            // The blend below writes straight into the canvas, so SDL's queued draws must land
            // first or they would cover this text.
            SDL_RenderFlush(m_Renderer);
            SoftDrawImage(m_Canvas, *clip, e->pixels, {0, 0, e->w, e->h}, {dst.x, dst.y, dst.w, dst.h}, 0.f,
                          {}, false, false, Color{255, 255, 255, std::uint8_t(alpha)}, false);
            ++m_Stats.drawCalls;
            continue;
        }
        // Set before each copy, because texts of different opacity share the texture.
        SDL_SetTextureAlphaMod(e->texture, std::uint8_t(alpha));
        SDL_RenderCopyF(m_Renderer, e->texture, nullptr, &dst);
        ++m_Stats.drawCalls;
    }
}

} // namespace edgefall::gfx
