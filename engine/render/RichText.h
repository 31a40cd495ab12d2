#pragma once
// The rich-text tags the game's texts carry, parsed into runs of one style:
// <color=#rrggbb>, <color=#rrggbbaa>, <color=name>, <b>, <i>, <size=n> and
// their closing tags, and <icon=name> for one glyph of the icon font (the
// names of engine/ui/Theme.h). Tags nest; each closing tag ends the latest open tag of
// its kind.
//
// Unbalanced tags are shown the forgiving way: a tag that is never closed
// styles the text to its end; a closing tag with nothing open is dropped (not
// shown). Anything else in angle brackets that is not one of these tags, or a
// colour we cannot read, is ordinary text and shown as written.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine::render {

struct TextRun {
    std::u32string text;         // code points
    std::optional<Color> color;  // none: the widget's own colour
    bool bold = false;
    bool italic = false;
    float size = 0;  // pixels; 0: the widget's own size
};

// Splits `utf8` into styled runs. With `rich` false the whole text is one plain run.
std::vector<TextRun> parseRichText(std::string_view utf8, bool rich = true);

// A colour by its rich-text name ("orange", "red", ...) or "#rgb", "#rrggbb", "#rrggbbaa".
std::optional<Color> parseTextColor(std::string_view value);

// Decodes UTF-8; malformed bytes become U+FFFD.
std::u32string decodeUtf8(std::string_view utf8);

}  // namespace engine::render
