/*
 * Adds a fixed angle per physics step, not per drawn frame.
 */
#include "game/misc/SettingsRotate.h"

#include "engine/scene/Object.h"

namespace game {

void SettingsRotate::fixedUpdate() {
    transform().rotate({0, 0, kDegreesPerStep});
}

}  // namespace game
