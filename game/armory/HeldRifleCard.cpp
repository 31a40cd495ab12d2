/*
 * Shows the equipped rifle's picture once at start, or hides the card when the stored id is not
 * valid.
 */
#include "game/armory/HeldRifleCard.h"

#include "engine/prefs/Prefs.h"
#include "game/armory/WeaponCatalogue.h"

namespace game {

std::string HeldRifleCard::spriteFor(int id) {
    if (id < 1 || id > kGunCount) return {};
    return "gun" + std::to_string(id);
}

void HeldRifleCard::start() {
    int id = engine::Prefs::getInt("ingamesniper");
    std::string sprite = spriteFor(id);
    // A stored id of 12 gives no sprite, so gunId becomes 0 and the card goes down.
    gunId = sprite.empty() ? 0 : id;
    if (picture) picture->sprite = sprite;
    if (card) card->setActive(gunId != 0);
}

void HeldRifleCard::reflect(engine::Members& m) {
    m.field("card", card);
    m.field("picture", picture);
    m.field("gunId", gunId);
}

}  // namespace game
