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
    int px = 0;  // the largest size in the line
};

// A text set at one size: its characters placed in lines.
struct Setting {
    std::vector<Char> chars;
    std::vector<Line> lines;
    int basePx = 0;
    float widest = 0, total = 0;
};

bool breakable(char32_t c) {
    return c == U' ' || c == U'\t';
}
// Chinese, Japanese and Korean text may break between any two characters.
bool wideScript(char32_t c) {
    return (c >= 0x2e80 && c <= 0x9fff) || (c >= 0xac00 && c <= 0xd7af) || (c >= 0xff00 && c <= 0xffef);
}

int pixelsFor(float size, float ppu) {
    return std::clamp(static_cast<int>(std::lround(size * ppu)), 4, 256);
}

// `basePx`: the widget's size in pixels; a run with a size of its own keeps
// its proportion to the widget's.
std::vector<Char> shape(Font& font, const std::vector<TextRun>& runs, float fontSize, int basePx, Color color,
                        float ppu) {
    std::vector<Char> out;
    const float k = static_cast<float>(basePx) / static_cast<float>(pixelsFor(fontSize, ppu));
    for (const TextRun& run : runs) {
        int px = run.size > 0 ? pixelsFor(run.size * k, ppu) : basePx;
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
    size_t lastBreak = SIZE_MAX;  // the last character a new line may start at
    auto finish = [&](size_t end) {
        line.end = end;
        line.width = 0;
        line.ascent = font.ascender(basePx);
        line.height = font.lineHeight(basePx);
        line.px = basePx;
        // The spaces a line wraps at are not part of it: a centred line
        // stays centred and a right-aligned one ends at the edge.
        size_t inked = end;
        while (inked > line.begin && (chars[inked - 1].c == U'\n' || breakable(chars[inked - 1].c))) --inked;
        for (size_t i = line.begin; i < end; ++i) {
            if (chars[i].c == U'\n') continue;
            if (i < inked) line.width = std::max(line.width, chars[i].x + chars[i].g.advance);
            line.ascent = std::max(line.ascent, font.ascender(chars[i].px));
            line.height = std::max(line.height, font.lineHeight(chars[i].px));
            line.px = std::max(line.px, chars[i].px);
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
        // A wide-script character may start a line of its own; a Latin word
        // only moves whole to the next line. A word wider than the line
        // stays in one piece and overflows (the text is then set smaller).
        if (wideScript(ch.c)) lastBreak = i;
        bool overflow = x + ch.g.advance > maxWidth + 0.5f && i > line.begin && !breakable(ch.c);
        if (overflow && lastBreak != SIZE_MAX && lastBreak > line.begin) {
            size_t at = lastBreak;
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

Setting setAt(Font& font, const std::vector<TextRun>& runs, float fontSize, int basePx, Color color,
              const Rect& rect, float ppu) {
    Setting s;
    s.basePx = basePx;
    s.chars = shape(font, runs, fontSize, basePx, color, ppu);
    s.lines = breakLines(font, s.chars, rect.w, basePx);
    for (const Line& l : s.lines) {
        s.widest = std::max(s.widest, l.width);
        s.total += l.height;
    }
    return s;
}

// The leading above the first line and below the last, where nothing is drawn.
float outerLeading(const Setting& s) {
    if (s.lines.empty()) return 0;
    const Line &first = s.lines.front(), &last = s.lines.back();
    return (first.height - static_cast<float>(first.px) + last.height - static_cast<float>(last.px)) * 0.5f;
}

bool fits(const Setting& s, const Rect& rect) {
    return s.widest <= rect.w + 0.5f && s.total - outerLeading(s) <= rect.h + 0.5f;
}

// The text at the size it asks for, or the largest smaller one down to the floor that fits.
Setting settle(Font& font, const std::vector<TextRun>& runs, float fontSize, Color color, const Rect& rect,
               float ppu) {
    const int asked = pixelsFor(fontSize, ppu);
    Setting s = setAt(font, runs, fontSize, asked, color, rect, ppu);
    if (s.chars.empty() || fits(s, rect)) return s;
    const int floor =
        std::max(kMinPixels, static_cast<int>(std::ceil(static_cast<float>(asked) * kShrinkFloor)));
    if (asked - 1 < floor) return s;
    // A word wider than the rect fits no sooner than at the size its width
    // says (widths go about as the size): start a pixel above that, so such
    // a text is set once or twice more, not once a pixel.
    float k = s.widest > rect.w + 0.5f ? rect.w / s.widest : 1.f;
    const int start = std::clamp(static_cast<int>(static_cast<float>(asked) * k) + 1, floor, asked - 1);
    for (int px = start; px >= floor; --px) {
        s = setAt(font, runs, fontSize, px, color, rect, ppu);
        if (fits(s, rect)) return s;
    }
    return s;  // the floor, overflowing
}

int column(Text::Align align) {
    return static_cast<int>(align) % 3;  // 0 left, 1 centre, 2 right
}
int row(Text::Align align) {
    return static_cast<int>(align) / 3;  // 0 upper, 1 middle, 2 lower
}

float lineLeft(const Line& l, Text::Align align, const Rect& rect) {
    int c = column(align);
    return rect.x + (c == 0 ? 0 : c == 1 ? (rect.w - l.width) * 0.5f : rect.w - l.width);
}

float blockTop(const Setting& s, Text::Align align, const Rect& rect) {
    int r = row(align);
    return rect.y + (r == 0 ? 0 : r == 1 ? (rect.h - s.total) * 0.5f : rect.h - s.total);
}

}  // namespace

Rect TextLines::bounds() const {
    if (lines.empty()) return {};
    float x0 = lines[0].x, y0 = lines[0].y, x1 = x0 + lines[0].w, y1 = y0 + lines[0].h;
    for (const Rect& l : lines) {
        x0 = std::min(x0, l.x);
        y0 = std::min(y0, l.y);
        x1 = std::max(x1, l.x + l.w);
        y1 = std::max(y1, l.y + l.h);
    }
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

bool TextLines::inside(const Rect& r) const {
    const float e = 0.5f;
    for (const Rect& l : lines)
        if (l.x < r.x - e || l.y < r.y - e || l.x + l.w > r.x + r.w + e || l.y + l.h > r.y + r.h + e)
            return false;
    return true;
}

std::vector<GlyphQuad> layoutText(Font& font, const std::vector<TextRun>& runs, float fontSize, Color color,
                                  Text::Align align, const Rect& rect, float ppu, Vec4 tint) {
    Setting s = settle(font, runs, fontSize, color, rect, ppu);
    if (s.chars.empty()) return {};
    float y = blockTop(s, align, rect);
    std::vector<GlyphQuad> quads;
    for (const Line& l : s.lines) {
        float x0 = lineLeft(l, align, rect);
        float baseline = std::round(y + l.ascent + (l.height - font.lineHeight(s.basePx)) * 0.5f);
        for (size_t i = l.begin; i < l.end; ++i) {
            const Char& ch = s.chars[i];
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

TextLines measureText(Font& font, const std::vector<TextRun>& runs, float fontSize, Text::Align align,
                      const Rect& rect, float ppu) {
    TextLines out;
    out.askedPixels = pixelsFor(fontSize, ppu);
    Setting s = settle(font, runs, fontSize, Color{}, rect, ppu);
    if (s.chars.empty()) return out;
    out.pixels = s.basePx;
    float y = blockTop(s, align, rect);
    for (const Line& l : s.lines) {
        float em = static_cast<float>(l.px);
        out.lines.push_back(Rect{lineLeft(l, align, rect), y + (l.height - em) * 0.5f, l.width, em});
        y += l.height;
    }
    return out;
}

}  // namespace engine::render
