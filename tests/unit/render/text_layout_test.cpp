// Texts laid out in their rectangles with the game's own faces: where lines
// wrap, the size a text is set at when it does not fit, and that the glyphs
// drawn lie in the lines measured.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "engine/render/TextLayout.h"
#include "tests/unit/support/GameFont.h"

namespace {

using namespace engine;
using namespace engine::render;

using testsupport::gameFont;

TextLines measure(const std::string& text, float size, Rect r,
                  Text::Align align = Text::Align::MiddleCenter) {
    return measureText(gameFont(), parseRichText(text), size, align, r, 1);
}

TEST(TextLayout, WrapsWholeWordsAndSetsSmallerWhatDoesNotFit) {
    struct Case {
        const char* text;
        float size, w, h;
        int px;     // the size set
        int lines;  // lines laid out
        bool fits;  // inside the rect
    } cases[] = {
        {"Play", 22, 200, 40, 22, 1, true},
        {"one two", 22, 60, 60, 22, 2, true},                 // words move whole
        {"one two", 22, 74, 30, 19, 1, true},                 // two lines do not fit: smaller on one
        {"Settings", 22, 64, 40, 17, 1, true},                // a little smaller fits
        {"Incomprehensibilities", 22, 60, 40, 16, 1, false},  // never split; the floor overflows
        {"设置菜单", 22, 50, 60, 22, 2, true},                // Chinese wraps between any two characters
        {"1500金钱", 22, 60, 60, 22, 2, true},                // ... but not inside a number
        {"Small", 12, 20, 20, 12, 1, false},                  // nothing is shrunk below 12 pixels
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextLines t = measure(c.text, c.size, Rect{100, 100, c.w, c.h});
        EXPECT_EQ(t.askedPixels, static_cast<int>(c.size));
        EXPECT_EQ(t.pixels, c.px);
        EXPECT_EQ(static_cast<int>(t.lines.size()), c.lines);
        EXPECT_EQ(t.inside(Rect{100, 100, c.w, c.h}), c.fits);
        EXPECT_GE(t.pixels, std::max(kMinPixels, static_cast<int>(c.size * kShrinkFloor)));
    }
}

// The ink of the first line of `text` laid out in `r`: its left and right edges.
std::pair<float, float> firstLineInk(const std::string& text, Rect r, Text::Align align) {
    auto glyphs = layoutText(gameFont(), parseRichText(text), 22, Color{1, 1, 1, 1}, align, r, 1);
    float top = 1e9f, left = 1e9f, right = -1e9f;
    for (const GlyphQuad& g : glyphs) top = std::min(top, g.rect.y);
    for (const GlyphQuad& g : glyphs)
        if (g.rect.y < top + 11) {  // glyphs of the first line
            left = std::min(left, g.rect.x);
            right = std::max(right, g.rect.x + g.rect.w);
        }
    return {left, right};
}

TEST(TextLayout, AWrappedLineEndsAtItsLastWordNotAtTheSpace) {
    // Right-aligned, its ink ends at the edge, not a space's width (5 pixels
    // here) before it; centred lines are placed by the same width.
    const Rect r{0, 0, 120, 80};
    ASSERT_EQ(measure("Bonus waiting", 22, r).lines.size(), 2u);
    auto [left, right] = firstLineInk("Bonus waiting", r, Text::Align::UpperRight);
    EXPECT_GT(right - left, 55);
    EXPECT_NEAR(right, r.x + r.w, 2.f);
}

TEST(TextLayout, GlyphsLieInTheLinesMeasured) {
    // The layout test measures what is drawn: the same lines at the same size.
    const Rect r{40, 30, 140, 90};
    for (const char* text : {"Claim your daily bonus", "<b>每日</b>奖励<size=30>已领取</size>", "Settings"}) {
        SCOPED_TRACE(text);
        TextLines t = measure(text, 24, r);
        auto glyphs = layoutText(gameFont(), parseRichText(text), 24, Color{1, 1, 1, 1},
                                 Text::Align::MiddleCenter, r, 1);
        ASSERT_FALSE(glyphs.empty());
        for (const GlyphQuad& g : glyphs) {
            Vec2 c(g.rect.x + g.rect.w / 2, g.rect.y + g.rect.h / 2);
            bool in = false;
            for (const Rect& l : t.lines)
                in = in || (c.x >= l.x - 1 && c.x <= l.x + l.w + 1 && c.y >= l.y - 4 && c.y <= l.y + l.h + 4);
            EXPECT_TRUE(in) << "a glyph at " << c.x << "," << c.y << " outside every line";
        }
    }
}

}  // namespace
