#pragma once
// The player's body: its stance and movement states, which the weapon's rules
// read (spread, kick, readiness, reload cancellation). The player stands at
// the mission's vantage point, so these change only when the game or a test
// sets them; nothing here walks.
#include "engine/physics/Physics.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace kit {

class PlayerBody : public engine::Component {
    SNIPER_COMPONENT(PlayerBody)
public:
    // --- stance -------------------------------------------------------------------
    bool crouched = false;
    bool prone = false;
    bool risingFromProne = false;  // getting up: the camera is still below standing height
    bool sprinting = false;
    bool moving = false;               // any movement input this frame
    bool forwardOnlySprint = false;    // sprinting counts forward input only
    bool sprintReloadAllowed = false;  // reloads go on while sprinting
    bool sprintCancelled = false;      // a sprint was asked for but is not happening
    bool jumping = false;
    bool grounded = true;
    float fallingDistance = 0;  // metres fallen so far in this fall
    // --- hands ----------------------------------------------------------------------
    bool hideWeapon = false;     // the weapon is lowered out of sight (nothing to fire)
    bool holdingObject = false;  // carrying a prop in both hands
    bool lowerGunForClimb = false;
    bool lowerGunForSwim = false;
    bool holdingBreath = false;  // under water with the head submerged
    // --- shape and input --------------------------------------------------------------
    float heightModifier = 0;  // 0 standing .. 1 fully lowered; lengthens melee reach when standing tall
    engine::Ref<engine::CapsuleCollider> capsule;  // the body's collider
    float inputX = 0;                              // sideways movement input, -1 left .. 1 right
    float inputY = 0;                              // forward movement input, -1 back .. 1 forward

    void reflect(engine::Members& m) override;
};

}  // namespace kit
