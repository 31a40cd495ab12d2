/*
 * Copies the main camera's whole rotation, roll included; without one, nothing changes.
 */
#include "game/misc/BillBoard.h"

#include "engine/scene/Object.h"
#include "engine/scene/Visuals.h"

namespace game {

void BillBoard::update() {
    if (auto* cam = engine::Camera::main(scene())) transform().setRotation(cam->transform().rotation());
}

}  // namespace game
