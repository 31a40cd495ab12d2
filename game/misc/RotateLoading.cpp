/*
 * Adds a fixed angle on each update, unscaled by frame time.
 */
#include "game/misc/RotateLoading.h"

#include "engine/scene/Object.h"

namespace game {

void RotateLoading::update() {
    transform().rotate({0, 0, kDegreesPerFrame});
}

}  // namespace game
