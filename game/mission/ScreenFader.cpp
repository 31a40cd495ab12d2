/*
 * Drives the cover from opaque to clear in a sequence that lowers alpha once a frame and pushes it
 * to the image.
 */
#include "game/mission/ScreenFader.h"

#include <algorithm>

#include "engine/scene/Object.h"
#include "engine/time/Time.h"

namespace game {

void ScreenFader::FadeIn(float seconds) {
    // A fade still running is stopped first, so two sequences don't write alpha in turn.
    stopSequence("fade");
    startSequence("fade", fade(seconds));
}

engine::Sequence ScreenFader::fade(float seconds) {
    alpha = 1;
    apply();
    float elapsed = 0;
    while (elapsed < seconds) {
        co_await engine::nextFrame();
        elapsed += engine::Time::deltaTime();
        // With 1 of 2.5 seconds elapsed alpha is 0.6; the outer max holds it at 0 when a frame
        // overshoots.
        alpha = std::max(0.f, 1 - elapsed / std::max(seconds, 1e-4f));
        apply();
    }
    alpha = 0;
    apply();
}

void ScreenFader::apply() {
    if (!image) return;
    image->color.a = alpha;
    image->object().setActive(alpha > 0);
}

void ScreenFader::reflect(engine::Members& m) {
    m.field("image", image);
    m.field("alpha", alpha);
    m.op("FadeIn", [this] { FadeIn(2.5f); });
}

}  // namespace game
