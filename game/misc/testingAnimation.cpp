/*
 * Replaces its own object with a ragdoll when the debug key goes down.
 */
#include "game/misc/testingAnimation.h"

#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"

namespace game {

void testingAnimation::update() {
    if (!engine::settings().debugKeys || !engine::Input::getKeyDown(engine::Key::Space)) return;
    // The copy comes before the destroy call because it takes its position and rotation from this
    // object.
    scene().instantiate(refeenceRagdoll, transform().position(), transform().rotation());
    scene().destroy(&object());
}

void testingAnimation::reflect(engine::Members& m) {
    m.field("refeenceRagdoll", refeenceRagdoll);
}

}  // namespace game
