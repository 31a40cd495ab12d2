#include "engine/render/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace engine::render {
namespace {

struct Char {
    char32_t c;
    Font::Glyph g;
    int px;
    Vec4 color;
    bool italic;
    float x = 0;  // pen position within the line
};

struct Line {
    size_t begin = 0, end = 0;  // chars [begin, end)
    float width = 0, ascent = 0, height = 0;
};

bool breakable(char32_t c) {
    return c == U' ' || c == U'\t';
}
// Chinese, Japanese and Korean text may break between any two characters.
bool wideScript(char32_t c) {
    return (c >= 0x2e80 && c <= 0x9fff) || (c >= 0xac00 && c <= 0xd7af) || (c >= 0xff00 && c <= 0xffef);
}

std::vector<Char> shape(Font& font, const std::vector<TextRun>& runs, float fontSize, Color color,
                        float ppu) {
    std::vector<Char> out;
    for (const TextRun& run : runs) {
        float size = run.size > 0 ? run.size : fontSize;
        int px = std::clamp(static_cast<int>(std::lround(size * ppu)), 4, 256);
        Color c = run.color.value_or(color);
        for (char32_t ch : run.text)
            out.push_back(Char{ch, font.glyph(ch, px, run.bold), px, toVec4(c), run.italic});
    }
    return out;
}

std::vector<Line> breakLines(Font& font, std::vector<Char>& chars, float maxWidth, int basePx) {
    std::vector<Line> lines;
    Line line;
    float x = 0;
    size_t lastBreak = SIZE_MAX;  // index after the last place we may wrap
    auto finish = [&](size_t end) {
        line.end = end;
        line.width = 0;
        line.ascent = font.ascender(basePx);
        line.height = font.lineHeight(basePx);
        for (size_t i = line.begin; i < end; ++i) {
            if (chars[i].c == U'\n') continue;
            line.width = std::max(line.width, chars[i].x + chars[i].g.advance);
            line.ascent = std::max(line.ascent, font.ascender(chars[i].px));
            line.height = std::max(line.height, font.lineHeight(chars[i].px));
        }
        lines.push_back(line);
        line = Line{};
        line.begin = end;
    };
    for (size_t i = 0; i < chars.size(); ++i) {
        Char& ch = chars[i];
        if (ch.c == U'\n') {
            ch.x = x;
            finish(i + 1);
            x = 0;
            lastBreak = SIZE_MAX;
            continue;
        }
        bool overflow = x + ch.g.advance > maxWidth + 0.5f && i > line.begin && !breakable(ch.c);
        if (overflow) {
            // Wrap after the last space, or right here in wide-script text.
            size_t at = lastBreak != SIZE_MAX && lastBreak > line.begin ? lastBreak : i;
            finish(at);
            x = 0;
            for (size_t k = at; k < i; ++k) {
                chars[k].x = x;
                x += chars[k].g.advance;
            }
            lastBreak = SIZE_MAX;
        }
        ch.x = x;
        x += ch.g.advance;
        if (breakable(ch.c) || wideScript(ch.c)) lastBreak = i + 1;
    }
    finish(chars.size());
    return lines;
}

}  // namespace

std::vector<GlyphQuad> layoutText(Font& font, const std::vector<TextRun>& runs, float fontSize, Color color,
                                  Text::Align align, const Rect& rect, float ppu, Vec4 tint) {
    std::vector<Char> chars = shape(font, runs, fontSize, color, ppu);
    if (chars.empty()) return {};
    int basePx = std::clamp(static_cast<int>(std::lround(fontSize * ppu)), 4, 256);
    std::vector<Line> lines = breakLines(font, chars, rect.w, basePx);

    int a = static_cast<int>(align);
    int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    float total = 0;
    for (const Line& l : lines) total += l.height;
    float y = rect.y + (row == 0 ? 0 : row == 1 ? (rect.h - total) * 0.5f : rect.h - total);

    std::vector<GlyphQuad> quads;
    for (const Line& l : lines) {
        float x0 = rect.x + (column == 0 ? 0 : column == 1 ? (rect.w - l.width) * 0.5f : rect.w - l.width);
        float baseline = std::round(y + l.ascent + (l.height - font.lineHeight(basePx)) * 0.5f);
        for (size_t i = l.begin; i < l.end; ++i) {
            const Char& ch = chars[i];
            if (ch.g.width == 0 || ch.c == U'\n') continue;
            Rect r{std::round(x0 + ch.x) + static_cast<float>(ch.g.left),
                   baseline - static_cast<float>(ch.g.top), static_cast<float>(ch.g.width),
                   static_cast<float>(ch.g.height)};
            quads.push_back(GlyphQuad{r, ch.g.uv, ch.color * tint, ch.italic ? 0.2f : 0.f});
        }
        y += l.height;
    }
    return quads;
}

}  // namespace engine::render
