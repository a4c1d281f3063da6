/*
 * Pins down how rich text is understood before anything is drawn: splitting a tagged string into
 * styled runs, decoding UTF-8 and estimating text size. The table test flattens the parsed runs
 * through Describe, so a whole result compares as one string. The decoder is driven directly,
 * through an index that it moves itself. The measure test compares estimates with one another
 * rather than with pixel counts, empty text apart, so the estimate may be retuned as long as its
 * proportions hold.
 */
#include "engine/gfx/RichText.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace edgefall::gfx {
namespace {

// Three distinct channels, so a swapped channel shows up in the output: an unstyled run prints as
// |0a141eff|20, since 10, 20, 30 and 255 are 0a, 14, 1e and ff.
constexpr Color BASE{10, 20, 30, 255};
constexpr float BASE_SIZE = 20.f;

// One line per run: text|rrggbbaa|size|b, "\\n" for a line break.
std::string Describe(const std::vector<TextRun>& runs) {
    std::string out;
    char buf[64];
    for (const TextRun& r : runs) {
        if (!out.empty()) out += " / ";
        if (r.lineBreak) {
            out += "\\n";
            continue;
        }
        // %g drops trailing zeros, so 20.f prints as 20 and the table can use whole numbers.
        std::snprintf(buf, sizeof buf, "|%02x%02x%02x%02x|%g%s", r.color.r, r.color.g, r.color.b, r.color.a,
                      double(r.size), r.bold ? "|b" : "");
        out += std::string(r.text) + buf;
    }
    return out;
}

TEST(RichText, TagsBecomeRunStyles) {
    struct Case {
        const char* src;
        const char* runs;
    };
    const Case cases[] = {
        {"", ""},
        {"plain", "plain|0a141eff|20"},
        {"a<color=#ff0000>red</color>b", "a|0a141eff|20 / red|ff0000ff|20 / b|0a141eff|20"},
        {"<color=#00ff0080>half</color>", "half|00ff0080|20"},
        {"<color=#FFaa00>up</color>", "up|ffaa00ff|20"},
        {"<size=40>big</size>n", "big|0a141eff|40 / n|0a141eff|20"},
        {"<size=50%>s</size>", "s|0a141eff|10"},
        {"<b>bold</b>x", "bold|0a141eff|20|b / x|0a141eff|20"},
        // Nesting restores the outer style when the inner tag closes.
        {"<color=#ff0000>r<color=#0000ff>b</color>r</color>",
         "r|ff0000ff|20 / b|0000ffff|20 / r|ff0000ff|20"},
        {"<size=30><b>x</size>y</b>", "x|0a141eff|30|b / y|0a141eff|20|b"},
        // Unknown or malformed tags stay visible.
        {"<i>it</i>", "<i>it</i>|0a141eff|20"},
        {"<color=red>x", "<color=red>x|0a141eff|20"},
        {"<color=#12345>x", "<color=#12345>x|0a141eff|20"},
        {"<size=abc>x", "<size=abc>x|0a141eff|20"},
        {"<size=-3>x", "<size=-3>x|0a141eff|20"},
        {"a < b > c", "a < b > c|0a141eff|20"},
        {"1 <2 <b>3", "1 <2 |0a141eff|20 / 3|0a141eff|20|b"},
        {"open <color=#ff0000", "open <color=#ff0000|0a141eff|20"},
        // Closing tags with nothing open change nothing.
        {"</color></size></b>x", "x|0a141eff|20"},
        {"one\ntwo", "one|0a141eff|20 / \\n / two|0a141eff|20"},
        {"<color=#ff0000>골드</color> 획득", "골드|ff0000ff|20 /  획득|0a141eff|20"},
    };
    std::vector<TextRun> runs;
    for (const Case& c : cases) {
        // The vector is shared by the cases, so a parse has to replace what it holds. One that
        // appended would fail from the third case on, with "plain" still in front.
        ParseRichText(c.src, BASE, BASE_SIZE, false, runs);
        EXPECT_EQ(Describe(runs), c.runs) << "source: " << c.src;
    }
}

TEST(RichText, DeepNestingDoesNotOverflow) {
    std::string src;
    // x ends up under 200 open styles, closed again in the reverse order. The y after them must be
    // back at the base style, so openings and closings have to stay paired at any depth reached
    // here.
    for (int i = 0; i < 100; ++i)
        src += "<color=#ff0000><size=30>";
    src += "x";
    for (int i = 0; i < 100; ++i)
        src += "</size></color>";
    src += "y";
    std::vector<TextRun> runs;
    ParseRichText(src, BASE, BASE_SIZE, false, runs);
    // ASSERT, because the lines below index both runs.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, "x");
    EXPECT_EQ(runs[1].color, BASE);
    EXPECT_EQ(runs[1].size, BASE_SIZE);
}

TEST(RichText, Utf8DecodingSurvivesBrokenBytes) {
    struct Case {
        std::string text;
        std::vector<char32_t> cps;
    };
    const Case cases[] = {
        {"A", {U'A'}},
        {"한글", {U'한', U'글'}},
        {"\xE2\x82\xAC", {0x20AC}},
        {"\xF0\x9F\x98\x80", {0x1F600}},
        {"\xFF"
         "a",
         {0xFFFD, U'a'}},
        {"\xE2\x82", {0xFFFD}}, // cut short at the end
    };
    for (const Case& c : cases) {
        std::vector<char32_t> got;
        // The loop has no step of its own: NextCodepoint must advance i even over a broken byte,
        // or this never ends.
        for (size_t i = 0; i < c.text.size();)
            got.push_back(NextCodepoint(c.text, i));
        EXPECT_EQ(got, c.cps) << c.text;
    }
}

TEST(RichText, ApproximateMeasureGrowsWithTextAndWraps) {
    std::vector<TextRun> runs;
    EXPECT_EQ(ApproxMeasureText("", 20.f, false, 0.f, runs), (Vec2{0.f, 0.f}));
    const Vec2 one = ApproxMeasureText("abcd", 20.f, false, 0.f, runs);
    const Vec2 two = ApproxMeasureText("abcd\nabcd", 20.f, false, 0.f, runs);
    EXPECT_GT(one.x, 0.f);
    EXPECT_FLOAT_EQ(two.x, one.x);
    EXPECT_FLOAT_EQ(two.y, one.y * 2.f);
    // The limit holds one "abcd" with a pixel to spare, so twelve letters without a space must
    // break into three lines.
    const Vec2 wrapped = ApproxMeasureText("abcdabcdabcd", 20.f, false, one.x + 1.f, runs);
    EXPECT_LE(wrapped.x, one.x + 1.f);
    EXPECT_FLOAT_EQ(wrapped.y, one.y * 3.f);
    // Hangul is wider per character than Latin.
    EXPECT_GT(ApproxMeasureText("한글", 20.f, false, 0.f, runs).x,
              ApproxMeasureText("ab", 20.f, false, 0.f, runs).x);
}

} // namespace
} // namespace edgefall::gfx
