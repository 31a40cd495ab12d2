/*
 * Draws short-lived tracer lines from a ring of child objects. BulletTracers fills the ring on
 * demand and switches a line on; update counts its time down and switches it off again.
 */
#include "kit/EffectsEmitter.h"

#include "engine/scene/Scene.h"
#include "engine/scene/Visuals.h"
#include "engine/time/Time.h"

namespace kit {

using engine::Vec3;

void EffectsEmitter::BulletTracers(Vec3 direction, Vec3 position, float dist, float swimDist, bool isPlayer) {
    (void)isPlayer;
    if (glm::length(direction) < 1e-6f) return;
    direction = glm::normalize(direction);
    if (static_cast<int>(lines_.size()) < maxTracers) {
        engine::Object& o = scene().create("Tracer", &object());
        auto& lr = o.add<engine::LineRenderer>();
        lr.width = 0.015f;
        lr.color = engine::Color{1, 0.9f, 0.6f, 0.9f};
        lines_.push_back({&o, 0});
    }
    Live& l = lines_[next_ % lines_.size()];
    next_ = (next_ + 1) % maxTracers;
    if (!l.line) return;
    // With `dist` 2 and `tracerLength` 6 the line covers 2 to 8 metres along the shot.
    Vec3 a = position + direction * (underWater ? swimDist : dist);
    l.line->get<engine::LineRenderer>()->points = {a, a + direction * tracerLength};
    l.line->setActive(true);
    l.timeLeft = tracerLife;
    tracersEmitted++;
}

void EffectsEmitter::update() {
    float dt = engine::Time::deltaTime();
    for (auto& l : lines_) {
        if (!l.line || !l.line->activeSelf()) continue;
        l.timeLeft -= dt;
        if (l.timeLeft <= 0) l.line->setActive(false);
    }
}

void EffectsEmitter::reflect(engine::Members& m) {
    m.field("tracerLength", tracerLength);
    m.field("tracerLife", tracerLife);
    m.field("maxTracers", maxTracers);
    m.field("tracersEmitted", tracersEmitted);
    m.field("underWater", underWater);
}

}  // namespace kit
