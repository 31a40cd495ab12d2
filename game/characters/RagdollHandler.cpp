/*
 * Start detaches and turns the pool at once; a timed sequence later places and shows it.
 */
#include "game/characters/RagdollHandler.h"

namespace game {

void RagdollHandler::start() {
    if (blood) {
        blood->transform().setParent(nullptr, true);
        blood->transform().setLocalEulerAngles({90, 0, 0});  // the pool lies flat
    }
    startSequence("ShowBlood", ShowBlood());
}

engine::Sequence RagdollHandler::ShowBlood() {
    co_await engine::wait(kDelay);
    // Start launches the sequence even with no pool set, so it is tested again here. Without
    // `bloodPoint` the pool shows where it was left.
    if (!blood) co_return;
    if (bloodPoint) blood->transform().setPosition(bloodPoint->transform().position());
    blood->setActive(true);
}

void RagdollHandler::reflect(engine::Members& m) {
    m.field("blood", blood);
    m.field("bloodPoint", bloodPoint);
}

}  // namespace game
