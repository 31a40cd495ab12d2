/*
 * Exposes the view state and the object links by name; the component has no per-frame work.
 */
#include "kit/CameraControl.h"

namespace kit {

void CameraControl::reflect(engine::Members& m) {
    m.field("thirdPerson", thirdPerson);
    m.field("zoomDistance", zoomDistance);
    m.field("rotating", rotating);
    m.field("playerObj", playerObj);
    m.field("weaponObj", weaponObj);
    m.field("playerCharacter", playerCharacter);
}

}  // namespace kit
