/*
 * Steers the object from the "cam" axes, adding each frame's input to the angles read back from
 * the transform.
 */
#include "game/misc/Test.h"

#include "engine/input/Input.h"
#include "engine/scene/Object.h"

namespace game {

void Test::update() {
    float v = engine::Input::axis("cam", "Vertical");
    float h = engine::Input::axis("cam", "Horizontal");
    engine::Vec3 e = transform().eulerAngles();
    // Roll is set to zero each frame, whatever it was before.
    transform().setEulerAngles({e.x - v, e.y + h, 0});
}

}  // namespace game
