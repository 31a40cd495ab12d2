/*
 * Switches a list of marker objects on or off together, skipping references that are empty.
 */
#include "kit/ScreenMarker.h"

namespace kit {

void ScreenMarker::show(bool visible) {
    for (auto& o : markers)
        if (o) o->setActive(visible);
}

void ScreenMarker::reflect(engine::Members& m) {
    m.field("markers", markers);
}

}  // namespace kit
