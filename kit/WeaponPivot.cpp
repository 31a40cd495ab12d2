/*
 * Exposes the pivot's angle offset and dead-zone flag by name.
 */
#include "kit/WeaponPivot.h"

namespace kit {

void WeaponPivot::reflect(engine::Members& m) {
    m.field("animOffsetTarget", animOffsetTarget);
    m.field("deadzoneZooming", deadzoneZooming);
}

}  // namespace kit
