/*
 * Splits tagged text into styled runs and estimates its laid-out size without a font.
 * ParseRichText scans the source once, keeping colours and sizes on bounded stacks and bold as a
 * counter; a recognised tag cuts the text there and disappears, and anything else stays in the
 * runs. ApproxMeasureText passes those runs through NextCodepoint, adds up rough glyph widths and
 * wraps wherever the next glyph would not fit.
 */
#include "engine/gfx/RichText.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace edgefall::gfx {
namespace {

constexpr size_t MAX_DEPTH = 16;

// Fixed storage, so nesting tags allocates nothing. After 17 pushes the 17th value is on top with
// count still 16, and one Pop uncovers the 15th.
template <typename T> struct SmallStack {
    std::array<T, MAX_DEPTH> items{};
    size_t count = 0;
    // Past the depth limit the newest entry is replaced so closing tags still balance roughly.
    void Push(T v) {
        if (count < MAX_DEPTH)
            items[count++] = v;
        else
            items[MAX_DEPTH - 1] = v;
    }
    void Pop() {
        // A closing tag with nothing open changes nothing; without the test count would wrap
        // around and Top would read out of bounds.
        if (count > 0) --count;
    }
    T Top(T base) const { return count ? items[count - 1] : base; }
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ParseHexColor(std::string_view hex, Color& out) {
    if (hex.size() != 6 && hex.size() != 8) return false;
    std::uint32_t v = 0;
    for (char c : hex) {
        const int d = HexDigit(c);
        if (d < 0) return false;
        v = (v << 4) | std::uint32_t(d);
    }
    // Eight digits fill the 32 bits of v exactly. out is written only on success.
    out = hex.size() == 6 ? Color::Rgb(v) : Color::Rgba(v);
    return true;
}

bool ParseSize(std::string_view s, float current, float pixelScale, float& out) {
    bool percent = false;
    if (!s.empty() && s.back() == '%') {
        percent = true;
        s.remove_suffix(1);
    }
    if (s.empty()) return false;
    float v = 0.f;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole string must be a number, so "12px" fails. The negated comparison also turns away
    // NaN, and the 4096 limit applies to the number as written, before the percentage or
    // pixelScale.
    if (ec != std::errc() || ptr != s.data() + s.size() || !(v > 0.f) || v > 4096.f) return false;
    // With pixelScale 2, size=20 gives 40, and size=50% inside it gives 20: current already
    // carries the scale.
    out = percent ? current * v / 100.f : v * pixelScale;
    return true;
}

} // namespace

void ParseRichText(std::string_view src, Color baseColor, float baseSize, bool baseBold,
                   std::vector<TextRun>& out, float pixelScale) {
    out.clear();
    SmallStack<Color> colors;
    SmallStack<float> sizes;
    int boldDepth = 0;

    size_t textStart = 0;
    // Uses the style in force at the call, so a tag must flush before it changes a stack or
    // boldDepth, or the text before it would take the new style.
    auto flush = [&](size_t end) {
        if (end > textStart)
            out.push_back({src.substr(textStart, end - textStart), colors.Top(baseColor), sizes.Top(baseSize),
                           baseBold || boldDepth > 0, false});
    };

    size_t i = 0;
    while (i < src.size()) {
        const char c = src[i];
        if (c == '\n') {
            flush(i);
            out.push_back({{}, colors.Top(baseColor), sizes.Top(baseSize), baseBold || boldDepth > 0, true});
            textStart = ++i;
            continue;
        }
        if (c != '<') {
            ++i;
            continue;
        }
        const size_t close = src.find('>', i + 1);
        const size_t nextOpen = src.find('<', i + 1);
        if (close == std::string_view::npos || (nextOpen != std::string_view::npos && nextOpen < close)) {
            ++i; // a lone '<' is text
            continue;
        }
        const std::string_view tag = src.substr(i + 1, close - i - 1);
        bool known = true;
        if (tag == "b") {
            flush(i);
            ++boldDepth;
        } else if (tag == "/b") {
            flush(i);
            if (boldDepth > 0) --boldDepth;
        } else if (tag == "/color") {
            flush(i);
            colors.Pop();
        } else if (tag == "/size") {
            flush(i);
            sizes.Pop();
        } else if (tag.starts_with("color=#")) {
            Color col;
            if (ParseHexColor(tag.substr(7), col)) {
                flush(i);
                colors.Push(col);
            } else {
                known = false;
            }
        } else if (tag.starts_with("size=")) {
            float sz = 0.f;
            if (ParseSize(tag.substr(5), sizes.Top(baseSize), pixelScale, sz)) {
                flush(i);
                sizes.Push(sz);
            } else {
                known = false;
            }
        } else {
            known = false;
        }
        if (known) {
            i = close + 1;
            textStart = i;
        } else {
            // Only the '<' is stepped over and textStart stays put, so the unknown tag joins the
            // run around it and a newline inside it still breaks the line.
            ++i; // keep the tag as text
        }
    }
    flush(src.size());
}

namespace {
// Rough advance of a glyph as a fraction of the font size (close to NanumGothic).
float ApproxAdvance(char32_t cp) {
    if (cp == ' ') return 0.3f;
    if (cp >= 0x1100 && cp < 0x1200) return 1.f; // jamo
    if (cp >= 0x2E80) return 1.f;                // Hangul syllables, CJK, full width
    return 0.55f;
}
constexpr float LINE_HEIGHT = 1.15f;
} // namespace

Vec2 ApproxMeasureText(std::string_view src, float size, bool bold, float wrapWidth,
                       std::vector<TextRun>& runs) {
    ParseRichText(src, WHITE, size, bold, runs);
    if (runs.empty()) return {};
    float maxWidth = 0.f, lineWidth = 0.f, lineHeight = 0.f, total = 0.f;
    auto endLine = [&] {
        maxWidth = std::max(maxWidth, lineWidth);
        // A line without glyphs takes the base size, so blank lines keep their height.
        total += (lineHeight > 0.f ? lineHeight : size) * LINE_HEIGHT;
        lineWidth = lineHeight = 0.f;
    };
    for (const TextRun& run : runs) {
        if (run.lineBreak) {
            endLine();
            continue;
        }
        for (size_t i = 0; i < run.text.size();) {
            const float adv = ApproxAdvance(NextCodepoint(run.text, i)) * run.size * (run.bold ? 1.05f : 1.f);
            // The lineWidth test lets a glyph wider than wrapWidth stand on a line of its own. At
            // size 20 and wrapWidth 25, "abc" advances 11 a glyph: 22 fits, 33 does not, so the
            // result is 22 x 46.
            if (wrapWidth > 0.f && lineWidth > 0.f && lineWidth + adv > wrapWidth) endLine();
            lineWidth += adv;
            lineHeight = std::max(lineHeight, run.size);
        }
    }
    endLine();
    return {maxWidth, total};
}

char32_t NextCodepoint(std::string_view text, size_t& i) {
    // i must be inside the text. Each path moves it on by at least one byte, which loops over a
    // text rely on to end.
    const auto b0 = static_cast<unsigned char>(text[i]);
    auto cont = [&](size_t k) -> int {
        if (i + k >= text.size()) return -1;
        const auto b = static_cast<unsigned char>(text[i + k]);
        return (b & 0xC0) == 0x80 ? (b & 0x3F) : -1;
    };
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int need = 0;
    char32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0) {
        need = 1;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        need = 2;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        need = 3;
        cp = b0 & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= need; ++k) {
        const int c = cont(size_t(k));
        if (c < 0) {
            // Stops on the byte that broke the sequence, so it is decoded afresh next time: EA 41
            // gives U+FFFD, then 'A'.
            i += size_t(k);
            return 0xFFFD;
        }
        // Six more bits per byte: EA B0 80 goes from 0x0A to 0x2B0 to 0xAC00.
        cp = (cp << 6) | char32_t(c);
    }
    i += size_t(need) + 1;
    return cp;
}

} // namespace edgefall::gfx
