/*
 * Ages in unscaled time, scales the alpha of the object's renderers and destroys the object at the
 * end.
 */
#include "game/misc/FadeOut.h"

#include <algorithm>

#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Visuals.h"
#include "engine/time/Time.h"

namespace game {

void FadeOut::update() {
    auto* sprite = object().get<engine::SpriteRenderer>();
    auto* line = object().get<engine::LineRenderer>();
    // Negative means not read yet. It must be read before the first scaling below, or the fade
    // would compound.
    if (startAlpha_ < 0) startAlpha_ = sprite ? sprite->color.a : line ? line->color.a : 1.f;
    age_ += engine::Time::unscaledDeltaTime();
    if (age_ >= lifetime) {
        scene().destroy(&object());
        return;
    }
    float left = lifetime - age_;
    // With lifetime 3.5 and fade 1.5, alpha holds until 2 s and is half at 2.75 s.
    float k = fade > 0 ? std::clamp(left / fade, 0.f, 1.f) : 1.f;
    if (sprite) sprite->color.a = startAlpha_ * k;
    if (line) line->color.a = startAlpha_ * k;
}

void FadeOut::reflect(engine::Members& m) {
    m.field("lifetime", lifetime);
    m.field("fade", fade);
}

}  // namespace game
