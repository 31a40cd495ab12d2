/*
 * Files a delayed destroy request for its own object from the physics step.
 */
#include "game/misc/Effect_AutoDestruct.h"

#include "engine/scene/Scene.h"

namespace game {

void Effect_AutoDestruct::fixedUpdate() {
    scene().destroy(&object(), kLifetime);
}

}  // namespace game
