// WeaponBehavior: the view kick of every gun shot, the easing of the rifle's
// angles toward their targets, and the roll of the rifle model about its muzzle.
#include <cmath>

#include "engine/core/Random.h"
#include "engine/time/Time.h"
#include "game/weapon/WeaponBehavior.h"
#include "kit/CameraControl.h"
#include "kit/IronSights.h"
#include "kit/MouseLook.h"
#include "kit/PlayerBody.h"
#include "kit/ShooterPlayer.h"
#include "kit/WeaponPivot.h"

namespace game {

using engine::Time;
using engine::Vec3;

namespace {

// Critically damped easing of an angle in degrees toward a target, taking the
// short way round; `vel` carries the speed between calls (degrees a second).
float smoothDampAngle(float current, float target, float& vel, float smoothTime, float dt) {
    // Shifts the target to within half a turn of the current angle: from 350 to 10 it becomes 370,
    // a 20 degree turn forward. The result can therefore lie outside 0 to 360.
    target = current + engine::wrapAngle180(target - current);
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    // Polynomial approximation of e^-x, between 0 and 1 for positive x, so a long frame cannot
    // make the easing diverge.
    float exp = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (vel + omega * change) * dt;
    vel = (vel - omega * temp) * exp;
    float out = target + (change + temp) * exp;
    if ((target - current > 0) == (out > target)) {  // no overshoot
        out = target;
        vel = (out - target) / dt;
    }
    return out;
}

}  // namespace

// Draws one random kick and uses it twice: for a turn of the camera, and for the climb added to
// the mouse look's recoil. Third person skips both.
void WeaponBehavior::WeaponKick() {
    if (thirdPerson()) return;
    bool steady = (zoomed() || (body && body->prone)) && meleeSwingDelay == 0;
    if (steady) {
        kickUpAmt = kickUp;
        kickSideAmt = kickSide;
        kickRollAmt = kickRoll;
    } else {
        kickRollAmt = kickRoll * 0.5f;
        bool crouchMoving = body && body->crouched && (horizontal != 0 || vertical != 0);
        // The upward kick later lands between 1.5 and 2 times kickUpAmt, so with kickUp 1 a steady
        // shot gives 1.5 to 2, an unsteady one 2.625 to 3.5, and one fired while crouch-walking
        // 4.125 to 5.5.
        float f = crouchMoving ? 2.75f : 1.75f;
        kickUpAmt = kickUp * f;
        kickSideAmt = kickSide * f;
    }
    float s = engine::Random::range(-2 * kickSideAmt, 2 * kickSideAmt);
    float u = engine::Random::range(1.5f * kickUpAmt, 2 * kickUpAmt);
    bool dz = mouseLook && mouseLook->dzAiming;
    if (!dz) {
        // Picks a side first and then a size of at least half the full roll, so the roll is never
        // close to zero.
        float z = engine::Random::value() > 0.5f ? engine::Random::range(0.5f * kickRollAmt, kickRollAmt)
                                                 : engine::Random::range(-kickRollAmt, -0.5f * kickRollAmt);
        randZkick = 1.5f * z;
    }
    if (mainCamTransform) {
        auto& cam = mainCamTransform->transform();
        Vec3 e = cam.localEulerAngles() - Vec3(u, s, 0);
        kickRotation = engine::quatFromEuler(e);
        // Only a tenth of the way to the kicked rotation is taken, so the visible jolt is much
        // smaller than u and s.
        cam.setLocalRotation(glm::slerp(cam.localRotation(), kickRotation, 0.1f));
    }
    float g = 1;
    if (useRecoilIncrease) {
        if (body && body->prone)
            g = 0.5f;
        else
            g = bulletsJustFired <= shotsBeforeRecoil
                    ? 1.2f
                    : std::pow(static_cast<float>(bulletsJustFired - shotsBeforeRecoil + 1),
                               1.2f / viewKickIncrease);
    }
    if (!useViewClimb || dz || !mouseLook) return;
    if (viewClimbUp > 0) mouseLook->recoilY += u * 0.125f * viewClimbUp * (useRecoilIncrease ? g / 6 : 1.f);
    // The s part swings to either side from shot to shot, while viewClimbRight adds a steady drift
    // in one direction.
    if (viewClimbSide > 0 || viewClimbRight > 0)
        mouseLook->recoilX +=
            (s * 0.25f * viewClimbSide + viewClimbRight) * (useRecoilIncrease ? g * 0.5f : 1.f);
}

void WeaponBehavior::smoothGunAngles() {
    float dt = Time::deltaTime();
    if (dt <= 0) return;
    float offsetY = pivot ? pivot->animOffsetTarget.y : 0;
    gunAngles.x = smoothDampAngle(gunAngles.x, gunAnglesTarget.x, gunAngleVel.x, 0.14f, dt);
    // The pivot's offset is added to the target, not to the angle, so a sudden change of it is
    // eased as well.
    gunAngles.y = smoothDampAngle(gunAngles.y, gunAnglesTarget.y + offsetY, gunAngleVel.y, 0.14f, dt);
    gunAngles.z = smoothDampAngle(gunAngles.z, gunAnglesTarget.z, gunAngleVel.z, 0.14f, dt);
    transform().setLocalEulerAngles(gunAngles);
}

void WeaponBehavior::roll() {
    float dt = Time::deltaTime();
    if (Time::timeScale() <= 0 || dt <= 0) return;
    bool backstab = player && player->backstabReady;
    float rollTarget = 0;
    // Within fireRate of a shot the target stays 0, which levels the rifle while it fires.
    if (now() - shootStartTime > fireRate) {
        if (zoomIsBlock && zoomed())
            rollTarget = backstab ? backstabRoll : blockRoll;
        else
            rollTarget = backstab ? backstabRoll : 0;
    }
    weapRollAmt = rollTarget;
    weapRollAmtSmoothed = smoothDampAngle(weapRollAmtSmoothed, weapRollAmt, rollAngleVel, 0.1f, dt);
    float sideInput = body ? body->inputX : 0;
    // The cap at 1 stops a long frame from overshooting: at dt 0.2 the factor would be 1.4.
    strafeSmoothed += (sideInput - strafeSmoothed) * std::min(1.f, dt * 7);
    float side = ironSights ? ironSights->side : 0;
    float zBob = ironSights ? ironSights->weaponAnimZ * ironSights->zBobAmt : 0;
    float pivotZ = pivot ? pivot->animOffsetTarget.z : 0;
    rollRot = initialRollAngle + weapRollAmtSmoothed + side * rollSwayAmt + pivotZ -
              strafeSmoothed * strafeRoll - zBob;
    if (!weaponMesh) return;
    auto& mesh = weaponMesh->transform();
    // Holds the turn still missing, not an absolute angle: wanted 5 with the mesh at 358 gives 7.
    rollNeutralAngle = engine::wrapAngle180(rollRot - mesh.localEulerAngles().z);
    // Turning about the muzzle also shifts the mesh, so aiming slowly draws it back to its
    // starting position.
    if (zoomed() && !zoomIsBlock)
        mesh.setLocalPosition(engine::moveTowards(mesh.localPosition(), weaponMeshInitalPos, dt * 0.05f));
    engine::Object* pivotObj = muzzleFlash ? muzzleFlash.get() : shotOrigin.get();
    if (!pivotObj) return;
    mesh.rotateAround(pivotObj->transform().position(), mesh.forward(), rollNeutralAngle);
}

}  // namespace game
