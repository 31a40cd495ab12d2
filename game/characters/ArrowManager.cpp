/*
 * Switches the marker objects on and off together with the component itself.
 */
#include "game/characters/ArrowManager.h"

#include "game/misc/Arrow.h"

namespace game {

void ArrowManager::onEnable() {
    show(true);
}

void ArrowManager::onDisable() {
    show(false);
}

void ArrowManager::show(bool visible) {
    // A list that already has entries is kept, without searching the children again.
    if (markers.empty())
        for (Arrow* a : object().getAllInChildren<Arrow>(true)) markers.emplace_back(&a->object());
    for (auto& m : markers)
        if (m) m->setActive(visible);
}

void ArrowManager::reflect(engine::Members& m) {
    m.field("markers", markers);
}

}  // namespace game
