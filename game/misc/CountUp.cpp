/*
 * Copies one text into another with its leading number scaled by eased time. A source text that
 * differs from last_ restarts the clock.
 */
#include "game/misc/CountUp.h"

#include <algorithm>
#include <cmath>

#include "engine/time/Time.h"

namespace game {

std::string CountUp::at(const std::string& figure, float t) {
    size_t digits = 0;
    while (digits < figure.size() && figure[digits] >= '0' && figure[digits] <= '9') ++digits;
    // Ten digits or more come back unchanged, so stol cannot overflow even a 32-bit long.
    if (digits == 0 || digits > 9 || t >= 1) return figure;
    long value = std::stol(figure.substr(0, digits));
    // Ease out: fast at first, settling on the figure.
    float e = 1 - (1 - std::clamp(t, 0.f, 1.f)) * (1 - std::clamp(t, 0.f, 1.f));
    // "200" at t = 0.25: e = 1 - 0.75 * 0.75 = 0.4375, 87.5 rounds to "88".
    return std::to_string(std::lround(static_cast<double>(value) * e)) + figure.substr(digits);
}

void CountUp::update() {
    if (!source || !shown) return;
    if (source->text != last_) {
        last_ = source->text;
        elapsed_ = 0;
    }
    elapsed_ = std::min(kTime, elapsed_ + engine::Time::unscaledDeltaTime());
    shown->text = at(last_, elapsed_ / kTime);
}

void CountUp::reflect(engine::Members& m) {
    m.field("source", source);
    m.field("shown", shown);
}

}  // namespace game
