#include "game/mission/BossCarScript.h"

#include <glm/geometric.hpp>

namespace game {

void BossCarScript::start() {
    thisAgent = object().get<engine::NavMeshAgent>();
    if (!thisAgent || !stop1) return;
    thisAgent->setDestination(stop1->transform().position());
    thisAgent->speed = kDriveSpeed;
}

// A drop is started in every frame the car is near its stop; the first one
// to finish reveals the passenger, the later ones repeat it.
void BossCarScript::update() {
    if (!stop1) return;
    distance = glm::distance(transform().position(), stop1->transform().position());
    if (distance <= kStopRadius) startSequence("DropingClient", DropingClient());
}

engine::Sequence BossCarScript::DropingClient() {
    if (thisAgent) thisAgent->speed = 0;
    co_await engine::wait(kDropDelay);
    if (target) target->setActive(true);
}

void BossCarScript::reflect(engine::Members& m) {
    m.field("thisAgent", thisAgent);
    m.field("stop1", stop1);
    m.field("distance", distance);
    m.field("target", target);
}

}  // namespace game
