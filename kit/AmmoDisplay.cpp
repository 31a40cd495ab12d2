/*
 * Turns the two counts and two switches into the text shown for ammunition, and exposes those same
 * four fields by name.
 */
#include "kit/AmmoDisplay.h"

namespace kit {

std::string AmmoDisplay::text() const {
    if (!textEnabled) return {};
    if (!showMags) return std::to_string(ammo);
    return std::to_string(bulletsLeft) + " / " + std::to_string(ammo);
}

void AmmoDisplay::reflect(engine::Members& m) {
    m.field("bulletsLeft", bulletsLeft);
    m.field("ammo", ammo);
    m.field("showMags", showMags);
    m.field("textEnabled", textEnabled);
}

}  // namespace kit
