/*
 * Polls the slider every frame and rewrites the text only when the formatted line differs from the
 * one shown.
 */
#include "game/misc/SliderReadout.h"

#include <cmath>
#include <cstdio>

namespace game {

std::string SliderReadout::format(const engine::Slider& s, bool percent) {
    char buf[32];
    // Rounds to the nearest whole percent: 0.696 becomes 69.6 and shows as 70%, where a bare cast
    // would give 69%.
    if (percent)
        std::snprintf(buf, sizeof buf, "%d%%", static_cast<int>(std::lround(s.normalizedValue() * 100)));
    else
        std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(s.value()));
    return buf;
}

void SliderReadout::update() {
    if (!slider || !text) return;
    std::string line = format(*slider, percent);
    if (text->text != line) text->text = line;
}

void SliderReadout::reflect(engine::Members& m) {
    m.field("slider", slider);
    m.field("text", text);
    m.field("percent", percent);
}

}  // namespace game
