#pragma once
// Lays a Text widget's rich text out in its rectangle: styled runs, line
// breaks at newlines, word wrap at spaces (or between any two characters of
// Chinese text, which has no spaces), and the widget's alignment.
//
// A text that does not fit its rectangle at the size it asks for (a word
// wider than the rectangle, or more lines than it holds) is set at the
// largest smaller size that fits, down to a readable floor (kShrinkFloor of
// its size and never under kMinPixels); below that it is set at the floor and
// overflows, and the layout test says where.
#include <vector>

#include "engine/render/Font.h"
#include "engine/render/RichText.h"
#include "engine/ui/Widgets.h"

namespace engine::render {

inline constexpr float kShrinkFloor = 0.7f;  // of the size a text asks for
inline constexpr int kMinPixels = 12;        // window pixels: no text is shrunk below this

struct GlyphQuad {
    Rect rect;  // window pixels
    Vec4 uv;
    Vec4 color;
    float shear = 0;  // italic slant: top edge shifted right by shear x height
};

// Where a text's lines land. Each line's box is as wide as its pen travels
// (the spaces where it wraps not counted) and one em of its largest size
// tall, centred in its line: the leading between lines, where nothing is
// drawn, is left out. `pixels` is the widget's own size as set, after any
// shrinking; `askedPixels` the size it asks for.
struct TextLines {
    std::vector<Rect> lines;  // window pixels
    int pixels = 0;
    int askedPixels = 0;
    Rect bounds() const;
    // Whether every line lies inside `r` (half a pixel of rounding allowed).
    bool inside(const Rect& r) const;
};

// `rect` in window pixels; `pixelsPerUnit` turns the widget's font size into
// pixels; `tint` multiplies every colour (a disabled button's text fades).
std::vector<GlyphQuad> layoutText(Font& font, const std::vector<TextRun>& runs, float fontSize, Color color,
                                  Text::Align align, const Rect& rect, float pixelsPerUnit,
                                  Vec4 tint = Vec4(1));

// The same layout as layoutText, as line boxes: what the layout test checks.
TextLines measureText(Font& font, const std::vector<TextRun>& runs, float fontSize, Text::Align align,
                      const Rect& rect, float pixelsPerUnit);

}  // namespace engine::render
