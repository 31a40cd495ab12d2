/*
 * Each frame this picks the weapon, builds the line and writes it only if it differs from what the
 * text already holds.
 */
#include "game/misc/AmmoCounter.h"

#include <string>

#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "game/weapon/WeaponBehavior.h"

namespace game {

void AmmoCounter::update() {
    if (!weapon_ || !weapon_->isActiveAndEnabled())
        weapon_ = engine::Ref<WeaponBehavior>(scene().findComponent<WeaponBehavior>());
    if (!text) return;
    const WeaponBehavior* w = weapon_.get();
    // No weapon found gives an empty line, so a stale count never stays on screen.
    std::string line = !w            ? ""
                       : w->doReload ? std::to_string(w->bulletsLeft) + " / " + std::to_string(w->ammo)
                                     : std::to_string(w->ammo);
    if (text->text != line) text->text = line;
}

void AmmoCounter::reflect(engine::Members& m) {
    m.field("text", text);
}

}  // namespace game
