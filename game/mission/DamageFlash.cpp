/*
 * Compares health with the value kept from the previous frame and switches the blood overlay on
 * when it has dropped.
 */
#include "game/mission/DamageFlash.h"

namespace game {

void DamageFlash::update() {
    if (!general) return;
    if (general->health < lastHealth && bloodUi) bloodUi->setActive(true);
    lastHealth = general->health;
}

void DamageFlash::reflect(engine::Members& m) {
    m.field("general", general);
    m.field("bloodUi", bloodUi);
    m.field("lastHealth", lastHealth);
}

}  // namespace game
