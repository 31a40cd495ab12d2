/*
 * Activates one weapon on awake: it switches slot 0 off, draws a new stored gun number while the
 * city is 1 or lower, then switches on that slot if it exists.
 */
#include "game/weapon/WeaponsController.h"

#include "engine/core/Random.h"
#include "engine/prefs/Prefs.h"

namespace game {

void WeaponsController::awake() {
    if (!weapons.empty() && weapons[0]) weapons[0]->setActive(false);
    if (engine::Prefs::getInt("city") <= 1)
        engine::Prefs::setInt("ingamesniper", engine::Random::range(1, 5));
    int gun = engine::Prefs::getInt("ingamesniper");
    if (gun >= 1 && gun <= 9 && gun < static_cast<int>(weapons.size()) && weapons[gun])
        weapons[gun]->setActive(true);
}

void WeaponsController::reflect(engine::Members& m) {
    m.field("weapons", weapons);
}

}  // namespace game
