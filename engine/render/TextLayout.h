#pragma once
// Lays a Text widget's rich text out in its rectangle: styled runs, line
// breaks at newlines, word wrap at spaces (or between any two characters of
// Chinese text, which has no spaces), and the widget's alignment. Text that
// does not fit vertically overflows, as the widget does.
#include <vector>

#include "engine/render/Font.h"
#include "engine/render/RichText.h"
#include "engine/ui/Widgets.h"

namespace engine::render {

struct GlyphQuad {
    Rect rect;  // window pixels
    Vec4 uv;
    Vec4 color;
    float shear = 0;  // italic slant: top edge shifted right by shear x height
};

// `rect` in window pixels; `pixelsPerUnit` turns the widget's font size into
// pixels; `tint` multiplies every colour (a disabled button's text fades).
std::vector<GlyphQuad> layoutText(Font& font, const std::vector<TextRun>& runs, float fontSize, Color color,
                                  Text::Align align, const Rect& rect, float pixelsPerUnit,
                                  Vec4 tint = Vec4(1));

}  // namespace engine::render
