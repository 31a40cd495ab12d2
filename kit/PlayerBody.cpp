/*
 * Publishes the body's stance, hand and input states by name so that they can be reached from
 * outside. The values are plain and independent: nothing here derives one from another or keeps
 * them consistent, so `crouched` and `prone` can both be true if a caller sets both.
 */
#include "kit/PlayerBody.h"

namespace kit {

void PlayerBody::reflect(engine::Members& m) {
    m.field("crouched", crouched);
    m.field("prone", prone);
    m.field("risingFromProne", risingFromProne);
    m.field("sprinting", sprinting);
    m.field("moving", moving);
    m.field("forwardOnlySprint", forwardOnlySprint);
    m.field("sprintReloadAllowed", sprintReloadAllowed);
    m.field("sprintCancelled", sprintCancelled);
    m.field("jumping", jumping);
    m.field("grounded", grounded);
    m.field("fallingDistance", fallingDistance);
    m.field("hideWeapon", hideWeapon);
    m.field("holdingObject", holdingObject);
    m.field("lowerGunForClimb", lowerGunForClimb);
    m.field("lowerGunForSwim", lowerGunForSwim);
    m.field("holdingBreath", holdingBreath);
    m.field("heightModifier", heightModifier);
    m.field("capsule", capsule);
    m.field("inputX", inputX);
    m.field("inputY", inputY);
}

}  // namespace kit
