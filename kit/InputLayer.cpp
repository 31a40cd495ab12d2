/*
 * Merges three sources for the weapon's controls: fields set from outside, keys, and the game's
 * hooked flags. The query methods combine them at the moment of asking, update passes tutorial
 * progress back through the hooks, and lateUpdate ends the one-frame presses. Whoever reads a
 * press must therefore do so before this component's lateUpdate.
 */
#include "kit/InputLayer.h"

#include "engine/input/Input.h"

namespace kit {

using engine::Input;
using engine::Key;

// `keyboard` gates each key read here and in keyDown, so switching it off leaves just the fields
// and hooks.
bool InputLayer::key(int k) const {
    return keyboard && Input::getKey(static_cast<Key>(k));
}
bool InputLayer::keyDown(int k) const {
    return keyboard && Input::getKeyDown(static_cast<Key>(k));
}

// `fireSignal` counts as holding only; firePressed does not look at it, so a hooked control never
// produces a press. Zoom works the same way.
bool InputLayer::fireHeld() const {
    return fireHold || (fireZoomKeys && key(static_cast<int>(Key::Space))) || (fireSignal && *fireSignal);
}
bool InputLayer::firePressed() const {
    return firePress || (fireZoomKeys && keyDown(static_cast<int>(Key::Space)));
}
bool InputLayer::zoomHeld() const {
    return zoomHold || (fireZoomKeys && key(static_cast<int>(Key::Z))) || (zoomSignal && *zoomSignal);
}
bool InputLayer::zoomPressed() const {
    return zoomPress || (fireZoomKeys && keyDown(static_cast<int>(Key::Z)));
}
bool InputLayer::reloadPressed() const {
    return reloadPress || keyDown(static_cast<int>(Key::R));
}
bool InputLayer::fireModePressed() const {
    return fireModePress || keyDown(static_cast<int>(Key::B));
}
bool InputLayer::fireModePressed2() const {
    return fireModePress2 || keyDown(static_cast<int>(Key::N));
}
bool InputLayer::meleePressed() const {
    return meleePress || keyDown(static_cast<int>(Key::V));
}
// A tap on `grenadePress` counts as a hold lasting that one frame.
bool InputLayer::grenadeHeld() const {
    return grenadeHold || grenadePress || key(static_cast<int>(Key::G));
}
bool InputLayer::flashlightPressed() const {
    return flashlightPress || keyDown(static_cast<int>(Key::F));
}

void InputLayer::update() {
    reportTutorialSteps();
}

// The first-mission hints advance when the player holds the control they ask for.
void InputLayer::reportTutorialSteps() {
    if (fireHeld() && fireRequest && *fireRequest && fireReport) *fireReport = true;
    if (zoomHeld() && aimRequest && *aimRequest && aimReport) *aimReport = true;
}

// Hold fields are left alone, since whoever set them must release them.
void InputLayer::lateUpdate() {
    firePress = zoomPress = reloadPress = fireModePress = fireModePress2 = false;
    meleePress = grenadePress = flashlightPress = false;
}

void InputLayer::reflect(engine::Members& m) {
    m.field("fireHold", fireHold);
    m.field("zoomHold", zoomHold);
    m.field("grenadeHold", grenadeHold);
    m.field("firePress", firePress);
    m.field("zoomPress", zoomPress);
    m.field("reloadPress", reloadPress);
    m.field("fireModePress", fireModePress);
    m.field("fireModePress2", fireModePress2);
    m.field("meleePress", meleePress);
    m.field("grenadePress", grenadePress);
    m.field("flashlightPress", flashlightPress);
    m.field("keyboard", keyboard);
    m.field("fireZoomKeys", fireZoomKeys);
    // These operations act like a tap: the flag stays up until the next lateUpdate.
    m.op("Reload", [this] { reloadPress = true; });
    m.op("FireMode", [this] { fireModePress = true; });
    m.op("Melee", [this] { meleePress = true; });
    m.op("Flashlight", [this] { flashlightPress = true; });
}

}  // namespace kit
