/*
 * Shows a blood pool after a delay, placed from where the body is once the wait ends.
 */
#include "game/characters/Ragdoll.h"

namespace game {

void Ragdoll::start() {
    startSequence("ShowBlood", ShowBlood());
}

engine::Sequence Ragdoll::ShowBlood() {
    co_await engine::wait(kDelay);
    if (!blood) co_return;
    blood->setActive(true);
    engine::Vec3 at = bloodPoint ? bloodPoint->transform().position() : transform().position();
    // A bloodPoint at height 1 puts the pool at 0.8.
    blood->transform().setPosition({at.x, at.y - kDrop, transform().position().z});
}

void Ragdoll::reflect(engine::Members& m) {
    m.field("blood", blood);
    m.field("bloodPoint", bloodPoint);
}

}  // namespace game
