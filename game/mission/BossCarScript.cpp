#include "game/mission/BossCarScript.h"

#include <glm/geometric.hpp>

namespace game {

void BossCarScript::start() {
    thisAgent = object().get<engine::NavMeshAgent>();
    if (!thisAgent || !stop1) return;
    thisAgent->setDestination(stop1->transform().position());
    thisAgent->speed = kDriveSpeed;
}

// A drop is due in every frame the car is near its stop; the first to finish
// reveals the passenger and later ones would only repeat it, so one runs at
// a time (no pile of waits while time is stopped behind a panel).
void BossCarScript::update() {
    if (!stop1) return;
    distance = glm::distance(transform().position(), stop1->transform().position());
    if (distance <= kStopRadius && !isSequenceRunning("DropingClient"))
        startSequence("DropingClient", DropingClient());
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
