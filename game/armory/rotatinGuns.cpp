/*
 * Adds a fixed turn about z on each physics step.
 */
#include "game/armory/rotatinGuns.h"

#include "engine/scene/Object.h"

namespace game {

void rotatinGuns::fixedUpdate() {
    transform().rotate(engine::Vec3(0, 0, 0.5f));
}

}  // namespace game
