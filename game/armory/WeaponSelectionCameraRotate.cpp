/*
 * Spins its object about y on each physics step while the static inspectBool, switched by the
 * showroom's inspect handlers, is on.
 */
#include "game/armory/WeaponSelectionCameraRotate.h"

#include "engine/input/Input.h"
#include "engine/scene/Object.h"

namespace game {

void WeaponSelectionCameraRotate::start() {
    inspectBool = false;
}

void WeaponSelectionCameraRotate::fixedUpdate() {
    if (!inspectBool) return;
    transform().rotate(engine::Vec3(0, 0.1f, 0));
    float y = transform().localEulerAngles().y;
    // Only y is carried over, so any x or z tilt is reset to 0 here.
    transform().setLocalEulerAngles(engine::Vec3(0, y + engine::Input::axis("rot", "Horizontal"), 0));
}

void WeaponSelectionCameraRotate::reflect(engine::Members& m) {
    m.field("orbitSpeed", orbitSpeed);
    m.field("orbitPoint", orbitPoint);
    m.field("cameraa", cameraa);
}

}  // namespace game
