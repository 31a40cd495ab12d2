#include "game/characters/Characters_AI.h"

#include <glm/geometric.hpp>

#include "engine/core/Random.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"

namespace game {

void Characters_AI::onEnable() {
    wanderTimer = static_cast<float>(engine::Random::range(kMinInterval, kMaxInterval + 1));
    agent = object().get<engine::NavMeshAgent>();
    timer = wanderTimer;  // the first destination at once
}

// When no mesh point lies near the random point, the person keeps walking
// where it was going and tries a new point in the next frame.
void Characters_AI::update() {
    timer += engine::Time::deltaTime();
    if (timer < wanderTimer) return;
    auto to = RandomNavSphere(transform().position(), wanderRadius);
    if (!to) return;
    if (agent) agent->setDestination(*to);
    timer = 0;
}

std::optional<engine::Vec3> Characters_AI::RandomNavSphere(engine::Vec3 origin, float distance) const {
    auto* nav = scene().findSystem<engine::NavMeshWorld>();
    if (!nav || !nav->ready()) return std::nullopt;
    // Uniform inside the unit ball: draw in the cube, keep what falls inside.
    engine::Vec3 d;
    do {
        d = {engine::Random::range(-1.f, 1.f), engine::Random::range(-1.f, 1.f),
             engine::Random::range(-1.f, 1.f)};
    } while (glm::dot(d, d) > 1);
    return nav->samplePosition(origin + d * distance, distance);
}

void Characters_AI::reflect(engine::Members& m) {
    m.field("wanderRadius", wanderRadius);
    m.field("wanderTimer", wanderTimer);
    m.field("target", target);
    m.field("agent", agent);
    m.field("timer", timer);
}

}  // namespace game
