// Rich-text tags as the game's texts carry them, and the forgiving handling
// of tags that are not closed, closed twice or not tags at all.
#include <gtest/gtest.h>

#include "engine/render/RichText.h"

namespace {

using namespace engine;
using namespace engine::render;

// Encodes code points up to U+FFFF, in one to three bytes, which covers the texts used here. For
// example U+4EFB becomes e4 bb bb. A higher code point would need a four-byte branch.
std::string utf8(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xc0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
        } else {
            out.push_back(static_cast<char>(0xe0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
        }
    }
    return out;
}

// A run written as "text|colour|flags": colour "-" for the widget's own, flags b, i and s<size>.
std::string describe(const std::vector<TextRun>& runs) {
    std::string out;
    for (const TextRun& r : runs) {
        if (!out.empty()) out += " / ";
        out += utf8(r.text) + "|";
        if (r.color) {
            char hex[16];
            // Adding 0.5 rounds to the nearest byte, so a channel stored just under 165 / 255
            // still prints as a5. Alpha is not printed, so the 80 in #FF000080 does not show in
            // the expected run.
            std::snprintf(hex, sizeof hex, "%02x%02x%02x", int(r.color->r * 255 + 0.5f),
                          int(r.color->g * 255 + 0.5f), int(r.color->b * 255 + 0.5f));
            out += hex;
        } else {
            out += "-";
        }
        out += "|";
        if (r.bold) out += "b";
        if (r.italic) out += "i";
        // A size of zero or less stands for a run without a size of its own and prints nothing.
        if (r.size > 0) out += "s" + std::to_string(int(r.size));
    }
    return out;
}

TEST(RichText, TagsSplitTheTextIntoStyledRuns) {
    struct Case {
        const char* text;
        const char* runs;
    } cases[] = {
        {"<color=#ffa500>任务</color> 完成", "任务|ffa500| /  完成|-|"},
        {"<color=orange>+250</color>", "+250|ffa500|"},
        {"<color=#FF000080>x</color>", "x|ff0000|"},
        {"<color=\"red\">x</color>", "x|ff0000|"},
        {"a<b>b<i>c</i></b>d", "a|-| / b|-|b / c|-|bi / d|-|"},
        {"<size=40>大</size>小", "大|-|s40 / 小|-|"},
        {"<color=red>a<color=blue>b</color>c</color>", "a|ff0000| / b|0000ff| / c|ff0000|"},
        // Unbalanced: an unclosed tag styles to the end, a stray closing tag is dropped.
        {"<color=orange>到最后", "到最后|ffa500|"},
        {"多余</color>的结束", "多余|-| / 的结束|-|"},
        {"</b>x</size>", "x|-|"},
        // Not tags: shown as written.
        {"1 < 2 > 0", "1 < 2 > 0|-|"},
        {"<color=nocolour>x</color>", "<color=nocolour>x|-|"},
        {"<size=big>x", "<size=big>x|-|"},
        {"<unknown>x", "<unknown>x|-|"},
        {"<<b>x</b>", "<|-| / x|-|b"},
        {"<b", "<b|-|"},
        {"", ""},
    };
    // Comparing one string per text checks the wording, order and limits of all runs at once. In
    // the nested colours, c must come out red again, so a closing tag has to bring back the outer
    // style.
    for (const Case& c : cases) EXPECT_EQ(describe(parseRichText(c.text)), c.runs) << c.text;
}

// With tags switched off, the whole text stays a single unstyled run.
TEST(RichText, PlainTextKeepsTheTags) {
    EXPECT_EQ(describe(parseRichText("<b>x</b>", false)), "<b>x</b>|-|");
}

TEST(RichText, ColoursByNameAndHex) {
    EXPECT_EQ(parseTextColor("#fff"), (Color{1, 1, 1, 1}));
    EXPECT_EQ(parseTextColor("YELLOW"), (Color{1, 1, 0, 1}));
    // The rejected hex forms have a wrong number of digits or a letter beyond f. Three, six and
    // eight digits are the lengths accepted in these tests.
    for (const char* bad : {"", "#", "#12", "#12345", "#gggggg", "notacolour", "#1234567"})
        EXPECT_FALSE(parseTextColor(bad)) << bad;
}

TEST(RichText, Utf8DecodingReplacesBrokenBytes) {
    EXPECT_EQ(decodeUtf8("任务"), std::u32string(U"任务"));
    // The literal is split because a hex escape takes in every hex digit after it, and b is one.
    EXPECT_EQ(decodeUtf8("a\xff"
                         "b"),
              std::u32string(U"a\uFFFDb"));
    // Each leftover byte of the broken sequence gets its own replacement character, so two bytes
    // give two.
    EXPECT_EQ(decodeUtf8("\xe4\xbb"), std::u32string(U"\uFFFD\uFFFD"));  // cut short
}

}  // namespace
