/*
 * Gives the scene a delayed destroy request for its own object.
 */
#include "game/misc/AutoDestroy.h"

#include "engine/scene/Scene.h"

namespace game {

void AutoDestroy::update() {
    scene().destroy(&object(), kLifetime);
}

}  // namespace game
