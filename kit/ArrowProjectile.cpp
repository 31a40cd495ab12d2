/*
 * Runs one flight of a pooled projectile. InitializeProjectile readies a copy for launch, the
 * first collision freezes it, and a timed sequence then hands it back to the ObjectPool above it.
 */
#include "kit/ArrowProjectile.h"

#include "kit/ObjectPool.h"

namespace kit {

// Needed before each launch: a reused copy still has `stuck` set and a kinematic body. Stopping
// the sequences keeps an earlier flight's timers from acting on this one.
void ArrowProjectile::InitializeProjectile() {
    stuck = false;
    stopAllSequences();
    if (auto* rb = object().get<engine::Rigidbody>()) rb->setKinematic(false);
    visible = visibleDelay <= 0;
    if (!visible) startSequence("showLater", showLater());
}

engine::Sequence ArrowProjectile::showLater() {
    co_await engine::wait(visibleDelay);
    visible = true;
}

void ArrowProjectile::onCollisionEnter(const engine::Collision&) {
    // Only the first contact counts, so a single return is scheduled per flight.
    if (stuck) return;
    stuck = true;
    if (auto* rb = object().get<engine::Rigidbody>()) rb->setKinematic(true);
    startSequence("returnToPool", returnToPool());
}

engine::Sequence ArrowProjectile::returnToPool() {
    co_await engine::wait(stickTime);
    if (auto* pool = object().getInParent<ObjectPool>())
        pool->recycle(object());
    else
        object().setActive(false);
}

void ArrowProjectile::reflect(engine::Members& m) {
    m.field("damage", damage);
    m.field("damageAdd", damageAdd);
    m.field("damageAddAmt", damageAddAmt);
    m.field("velFactor", velFactor);
    m.field("poolIndex", poolIndex);
    m.field("visibleDelay", visibleDelay);
    m.field("stickTime", stickTime);
    m.field("stuck", stuck);
    m.field("visible", visible);
    m.op("InitializeProjectile", [this] { InitializeProjectile(); });
}

}  // namespace kit
