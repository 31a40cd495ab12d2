/*
 * Counts a fuse down while the object is active, then marks the explosion and gives the object up.
 */
#include "kit/GrenadeProjectile.h"

#include "engine/time/Time.h"
#include "kit/ObjectPool.h"

namespace kit {

// Each reuse from the pool re-enables the object, which restarts the fuse; `explosions` keeps
// counting across throws.
void GrenadeProjectile::onEnable() {
    burnt_ = 0;
    exploded = false;
}

void GrenadeProjectile::update() {
    if (exploded) return;
    burnt_ += engine::Time::deltaTime();
    if (burnt_ < fuseTime) return;
    exploded = true;
    explosions++;
    if (auto* pool = object().getInParent<ObjectPool>())
        pool->recycle(object());
    else
        object().setActive(false);
}

void GrenadeProjectile::reflect(engine::Members& m) {
    m.field("fuseTime", fuseTime);
    m.field("exploded", exploded);
    m.field("explosions", explosions);
}

}  // namespace kit
