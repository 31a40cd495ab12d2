// WeaponBehavior: the other ways of attacking that a weapon's scene data can
// switch on - melee strokes (a melee weapon, or an off-hand stroke with any
// weapon), pull-and-release (a bow or a thrown object, stronger the longer
// fire is held) and physical projectiles instead of rays.
#include <cmath>

#include "engine/core/Random.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "game/weapon/WeaponBehavior.h"
#include "kit/ArrowProjectile.h"
#include "kit/CameraControl.h"
#include "kit/GrenadeProjectile.h"
#include "kit/InputLayer.h"
#include "kit/IronSights.h"
#include "kit/MouseLook.h"
#include "kit/ObjectPool.h"
#include "kit/PlayerBody.h"
#include "kit/ShooterPlayer.h"
#include "kit/WeaponManager.h"

namespace game {

using engine::Time;
using engine::Vec3;

// Works in three stages over many frames. While fire is held, strength builds up; letting go
// starts the release animation; after `releaseTime`, `doReleaseFire` is set and `trigger` fires
// the shot. The early returns leave the stage as it is, so it goes on from there later.
void WeaponBehavior::pullAndRelease() {
    if (!fireOnRelease || ammo <= 0 || meleeActive || (cameraControl && cameraControl->rotating)) return;
    if ((weaponManager && weaponManager->displayGrenade) || hideAnimState) return;
    if (body && (body->holdingObject || body->hideWeapon)) return;
    kit::WeaponManager* wm = weaponManager.get();
    bool grenadeWeapon = wm && wm->grenadeWeapon == weaponNumber;
    // A grenade weapon can also be pulled through the manager's flag. An off-hand throw in
    // progress shuts out the fire button, so the two do not mix.
    bool wants = (fireHeld() && !(wm && wm->offhandThrowActive)) || (grenadeWeapon && wm->pullGrenadeState);
    bool pulling = wants && now() - shootStartTime > fireRate && now() > releaseTimer + releaseTime;
    if (pulling) {
        if (fireHoldTimer < maxHoldTime) {
            fireHoldTimer += Time::deltaTime();
            // With `maxHoldTime` at 2, holding for 0.5 s gives 0.25. The last frame may carry the
            // timer past the maximum, hence the limit of 1.
            fireHoldMult = std::min(1.f, fireHoldTimer / maxHoldTime);
        }
        // Both flags must be clear, so the animation and sound start once per pull, and not before
        // the previous release has been handed over.
        if (!pullAnimState && !releaseAnimState) {
            trigger(WeaponAnimatorComponent.get(), "Pull");
            if (tpWeaponAnimType == 6 && PlayerModelAnim) {
                PlayerModelAnim->setTrigger("BowPull");
                if (tpBowAnim && !(body && body->prone)) tpBowAnim->setTrigger("BowPull");
            }
            if (auto* cam = CameraAnimatorComponent.get()) {
                if (doCamPullAnim1) {
                    cam->speed = CamPullAnim1speed;
                    cam->setTrigger("CamMeleeSwingRight");
                }
                if (doCamPullAnim2) {
                    cam->speed = CamPullAnim2speed;
                    cam->setTrigger("CamSwitch");
                }
            }
            if (pullSnd && otherfx) otherfx->playOneShot(pullSnd, 1);
            pullTimer = now();
            // The three are set together but end apart: the first and last when the release
            // begins, `releaseAnimState` only when the shot is handed over.
            pullAnimState = releaseAnimState = fireOnReleaseState = true;
            doReleaseFire = false;
        }
        // Letting go of the grenade button drops the flag, and with nothing else asking for a pull
        // the next frame can go on to the release.
        if (grenadeWeapon && wm->pullGrenadeState && !(input && input->grenadeHeld()))
            wm->pullGrenadeState = false;
    } else if (fireOnReleaseState && now() > pullTimer + pullTime && now() > startTime + readyTimeAmt) {
        // Reached only after `pullTime`, so a quick tap still plays the whole pull before it lets
        // go.
        pullAnimState = false;
        releaseTimer = now();
        if (!(reloading() && doReload)) {
            trigger(WeaponAnimatorComponent.get(), "Fire");
            if (tpWeaponAnimType == 7) trigger(PlayerModelAnim.get(), "Throw");
            trigger(tpBowAnim.get(), "Release");
            if (auto* cam = CameraAnimatorComponent.get()) {
                if (doCamReleaseAnim1) {
                    cam->speed = CamReleaseAnim1speed;
                    cam->setTrigger("CamMeleeSwingRight");
                }
                if (doCamReleaseAnim2) {
                    cam->speed = CamReleaseAnim2speed;
                    cam->setTrigger("CamSwitch");
                }
            }
        }
        fireOnReleaseState = false;
    }
    if (!fireOnReleaseState && now() > releaseTimer + releaseTime) {
        // `releaseAnimState` lets this run once per release; otherwise `doReleaseFire` would be
        // set again each frame. A reload in progress uses up the release without a shot.
        if (releaseAnimState) {
            if (!(reloading() && doReload)) {
                doReleaseFire = true;
                if (otherfx) otherfx->stop();
            }
            releaseAnimState = false;
        }
        if (wm && wm->offhandThrowActive && grenadeWeapon) wm->grenadeThrownState = true;
    }
}

// Starts an off-hand stroke and ends it after `meleeAttackTime`. It calls `Fire` itself, because
// `trigger` ignores a held button while `meleeActive` is set.
void WeaponBehavior::offhandMelee() {
    if (!offhandMeleeAttack) return;
    bool blocked =
        (body && (body->holdingObject || body->hideWeapon)) || (cameraControl && cameraControl->rotating);
    // Looking down at 70 degrees or steeper rules out the stroke unless `allowDownwardMelee` is
    // set.
    bool angleOk = !mouseLook || mouseLook->inputY > -70 || allowDownwardMelee;
    if (!blocked && angleOk) {
        // With both magazine and reserve at 0, a press of fire becomes a stroke, if
        // `meleeIfNoAmmo` is on and the weapon is not itself a melee weapon.
        bool emptyGun = meleeIfNoAmmo && meleeSwingDelay == 0 && ammo == 0 && bulletsLeft == 0 && input &&
                        input->firePressed();
        bool asked = (input && input->meleePressed()) || emptyGun;
        // `fireHoldMult` has to be 0, so a stroke cannot cut into a bow or throw that is being
        // drawn; a running burst blocks it too.
        bool free = !meleeActive && now() - shootStartTime > fireRate &&
                    now() > lastMeleeTime + meleeAttackTime &&
                    !(weaponManager && weaponManager->offhandThrowActive) && fireHoldMult == 0 &&
                    now() > startTime + readyTimeAmt && !(body && body->prone && body->moving) && !burstState;
        if (asked && free) {
            meleeActive = true;
            lastMeleeTime = now();
            meleeBlendState = true;
            // Without this the shot timing in `Fire` could refuse the stroke, for instance when
            // `nextFireTime` still lies ahead.
            lastFireTime = nextFireTime = 0;
            stopSequence("Reload");
            if (ironSights) ironSights->reloading = false;
            if (otherfx) otherfx->clip = nullptr;
            Fire();
        }
    }
    // `lastMeleeTime` was stamped just above for a new stroke, so this cannot end it in the same
    // call.
    if (now() > lastMeleeTime + meleeAttackTime) {
        meleeActive = false;
        if (meleeBlendState && bulletsToReload != bulletsPerClip) meleeBlendState = false;
    }
}

// Consecutive strokes alternate sides; a backstab always swings right, an
// off-hand stroke always uses the left camera swing.
void WeaponBehavior::playSwing() {
    bool backstab = player && player->backstabReady;
    auto* cam = CameraAnimatorComponent.get();
    // The side is kept in `swingSide`: a left swing sets it and a right swing clears it. A
    // backstab clears it too, so the next ordinary stroke goes left. Off-hand strokes leave it
    // alone.
    if ((!swingSide && !backstab) || meleeActive) {
        if (cam) {
            cam->speed = 1.6f;
            cam->setTrigger("CamMeleeSwingLeft");
        }
        if (meleeActive) {
            trigger(WeaponAnimatorComponent.get(), "Melee");
            trigger(PlayerModelAnim.get(), "OffhandMelee");
        } else {
            trigger(WeaponAnimatorComponent.get(), "MeleeSwingLeft");
            trigger(PlayerModelAnim.get(), "SwingLeft");
            swingSide = true;
        }
        return;
    }
    if (cam) {
        cam->speed = 1.7f;
        cam->setTrigger("CamMeleeSwingRight");
    }
    trigger(WeaponAnimatorComponent.get(), "MeleeSwingRight");
    trigger(PlayerModelAnim.get(), "SwingRight");
    swingSide = false;
}

// Tries a thick cast first and a thin ray only if that finds nothing, so a slightly missed aim
// still lands. `HitObject` gets one hit at most.
void WeaponBehavior::meleeCast() {
    auto& world = scene().system<engine::PhysicsWorld>();
    auto& cam = mainCamTransform->transform();
    unsigned mask = static_cast<unsigned>(bulletMask);
    rangeAmt = offhandStroke_ ? offhandMeleeRange : range;
    // The thickness follows the player's capsule: a radius of 0.4 gives 0.12. Without a capsule it
    // is 0.1.
    float r = capsule ? capsule->radius * 0.3f : 0.1f;
    float height = body ? body->heightModifier : 0;
    if (!thirdPerson()) {
        Vec3 dir = weaponLookDirection + direction;
        // `heightModifier` lengthens the thick cast only: with a range of 2 and a modifier of 0.4
        // it reaches 2.4, while the thin ray stays at 2.
        auto hit = world.sphereCast(cam.position(), r, dir, rangeAmt * (1 + 0.5f * height), mask);
        if (!hit) hit = world.raycast(cam.position(), dir, rangeAmt, mask);
        if (hit) HitObject(*hit, direction);
        return;
    }
    float zoomDist = cameraControl ? cameraControl->zoomDistance : 0;
    // The cast starts at the camera behind the player, so the camera's distance is added to the
    // reach. Range 2, distance 3 and modifier 0.4 give 5.4. It follows the view's centre without
    // spread.
    auto hit = world.sphereCast(cam.position(), r, cam.forward(),
                                rangeAmt + zoomDist + rangeAmt * height * 0.5f, mask);
    if (!hit) hit = world.raycast(cam.position(), cam.forward(), rangeAmt + zoomDist, mask);
    if (hit) HitObject(*hit, cam.forward());
}

void WeaponBehavior::launchProjectile(float d2) {
    if (!pool) return;
    auto& cam = mainCamTransform->transform();
    bool dz = mouseLook && mouseLook->dzAiming;
    // In third person the projectile starts 0.9 of the way from the camera to the player's
    // distance; in first person just ahead of the camera.
    float ahead = thirdPerson() ? d2 * 0.9f : dz ? 0.5f : projSpawnForward;
    engine::Object* p =
        pool->spawn(projectilePoolIndex, cam.position() + cam.forward() * ahead, cam.rotation());
    if (!p) return;
    projectile = p;
    projBody = p->get<engine::Rigidbody>();
    if (auto* arrow = p->get<kit::ArrowProjectile>()) {
        // Called before the fields below are written, so nothing it sets up can overwrite them.
        arrow->InitializeProjectile();
        arrow->damageAdd = arrow->damageAddAmt * fireHoldMult;
        arrow->velFactor = fireHoldMult;
        arrow->poolIndex = projectilePoolIndex;
        auto* camera = mainCamTransform->get<engine::Camera>();
        bool nearView = (camera && camera->nearClipPlane < 0.1f) || thirdPerson();
        arrow->visibleDelay = nearView && !dz ? 0.2f : 0;
    }
    // With a force of 30, a minimum of 5 and a half-strength pull, the result is 20. Weapons
    // without `pullProjectileForce` always use the full force.
    projectileForceAmt =
        pullProjectileForce ? projectileForce * fireHoldMult + minimumProjForce : projectileForce;
    if (auto* rb = projBody.get()) {
        // A pooled body may still be moving from its last use, and the impulse would add to that.
        rb->setVelocity(Vec3(0));
        rb->setAngularVelocity(Vec3(0));
        // First person throws along `direction`, spread included; third person goes straight along
        // the view.
        Vec3 along = thirdPerson() ? cam.forward() : direction;
        rb->addForce(along * projectileForceAmt, engine::ForceMode::Impulse);
        if (projRotUp > 0 || projRotSide > 0) {
            rb->maxAngularVelocity = 10;
            // Each axis gets between 1 and 1.5 times its own setting, so an axis set to 0 adds no
            // spin even when the other one does.
            Vec3 torque = p->transform().up() * engine::Random::range(projRotSide, 1.5f * projRotSide) +
                          p->transform().right() * engine::Random::range(projRotUp, 1.5f * projRotUp);
            rb->addTorque(torque, engine::ForceMode::Impulse);
        }
    }
    // A longer hold shortens the fuse: with `fuseTime` at 4, a strength of 0.75 leaves 1.2 s and a
    // full pull 0.2 s.
    if (auto* g = p->get<kit::GrenadeProjectile>()) g->fuseTime = fuseTime * (1 - fireHoldMult) + 0.2f;
    // Cleared only after the damage, force and fuse have used the strength. The next pull then
    // builds from zero, and `offhandMelee`, which waits for 0, is free again.
    fireHoldTimer = fireHoldMult = 0;
}

}  // namespace game
