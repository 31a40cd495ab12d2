/*
 * Moves the alpha of a screen image towards a target: FadeTo fixes the target and a constant
 * speed, and update takes one step per call by unscaled time.
 */
#include "kit/ScreenFader.h"

#include <cmath>
#include <cstdlib>

#include "engine/time/Time.h"

namespace kit {

void ScreenFader::FadeTo(float target, float seconds) {
    targetAlpha = engine::clamp01(target);
    if (seconds <= 0) {
        alpha = targetAlpha;
        fadeSpeed = 1;
    } else {
        // The speed comes from the distance left, so a fade begun midway still takes the full
        // time: from 0.5 to 1 over 2 seconds gives 0.25 a second.
        fadeSpeed = std::fabs(targetAlpha - alpha) / seconds;
    }
    if (image) image->color.a = alpha;
}

void ScreenFader::update() {
    alpha = engine::moveTowards(alpha, targetAlpha, fadeSpeed * engine::Time::unscaledDeltaTime());
    if (image) image->color.a = alpha;
}

void ScreenFader::reflect(engine::Members& m) {
    m.field("image", image);
    m.field("alpha", alpha);
    m.field("targetAlpha", targetAlpha);
    m.field("fadeSpeed", fadeSpeed);
    m.opWithArg("FadeIn",
                [this](const std::string& a) { FadeTo(0, static_cast<float>(std::atof(a.c_str()))); });
    m.opWithArg("FadeOut",
                [this](const std::string& a) { FadeTo(1, static_cast<float>(std::atof(a.c_str()))); });
}

}  // namespace kit
