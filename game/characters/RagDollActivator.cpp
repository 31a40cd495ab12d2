/*
 * At start, gathers the rigidbodies under the object afresh and takes each out of force-driven
 * motion.
 */
#include "game/characters/RagDollActivator.h"

namespace game {

void RagDollActivator::start() {
    bodies.clear();
    for (engine::Rigidbody* rb : object().getAllInChildren<engine::Rigidbody>(true)) {
        bodies.emplace_back(rb);
        rb->setKinematic(true);
    }
}

void RagDollActivator::reflect(engine::Members& m) {
    m.field("bodies", bodies);
}

}  // namespace game
