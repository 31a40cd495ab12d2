/*
 * Watches the player's zoomed state and moves the camera's field of view towards the matching
 * value. Each change starts an ease that ends on arrival, after which the camera is left alone.
 */
#include "kit/IronSights.h"

#include "engine/time/Time.h"
#include "kit/ShooterPlayer.h"

namespace kit {

void IronSights::update() {
    if (!camera || !player) return;
    bool zoomed = player->zoomed;
    if (zoomed != lastZoomed_) easing_ = true;
    lastZoomed_ = zoomed;
    if (!easing_) return;
    float target = zoomed ? zoomFov : normalFov;
    // At 200 degrees a second, going from 65 to 55 takes 0.05 seconds.
    camera->fieldOfView =
        engine::moveTowards(camera->fieldOfView, target, fovSpeed * engine::Time::deltaTime());
    if (camera->fieldOfView == target) easing_ = false;
}

void IronSights::reflect(engine::Members& m) {
    m.field("reloading", reloading);
    m.field("side", side);
    m.field("zBobAmt", zBobAmt);
    m.field("weaponAnimZ", weaponAnimZ);
    m.field("climbOffset", climbOffset);
    m.field("zoomFov", zoomFov);
    m.field("normalFov", normalFov);
    m.field("fovSpeed", fovSpeed);
    m.field("camera", camera);
    m.field("player", player);
}

}  // namespace kit
