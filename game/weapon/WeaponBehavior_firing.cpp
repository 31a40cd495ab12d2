// WeaponBehavior: the path of one shot, from the fire input to what the hit
// does - readiness, the fire modes, the trigger pull `Fire` timed on the
// audio clock, `FireOneShot` with its rays, the spread and `HitObject`.
#include <cmath>

#include "engine/core/Random.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Templates.h"
#include "engine/time/Time.h"
#include "game/characters/CharacterGenericHandler.h"
#include "game/sniper/KillShotBullet.h"
#include "game/sniper/Raycasting.h"
#include "game/weapon/WeaponBehavior.h"
#include "kit/CameraControl.h"
#include "kit/InputLayer.h"
#include "kit/IronSights.h"
#include "kit/MouseLook.h"
#include "kit/PlayerBody.h"
#include "kit/ShooterPlayer.h"
#include "kit/WeaponManager.h"

namespace game {

using engine::Time;
using engine::Vec3;

// --- per-frame steps before the trigger ----------------------------------------------------

void WeaponBehavior::setReady() {
    // The recovery time is stamped only on the change from lowered to ready. This runs every ready
    // frame, and stamping each time would keep `Fire` waiting for `recoveryTimeAmt` for ever.
    if (!sprintState) {
        sprintState = true;
        recoveryTime = now();
    }
    canShoot = true;
}

// Decides `canShoot` from what the player's body is doing. A hidden weapon comes first, then the
// conditions that keep it raised, and only then the movement that lowers it. Without a body the
// weapon is simply ready.
void WeaponBehavior::readiness() {
    if (!body) return setReady();
    const kit::PlayerBody& b = *body;
    if (b.hideWeapon) {
        CancelWeaponPull(false);
        hideAnimState = true;
        if (weaponManager) {
            // With these flags left set, a grenade pull begun before the weapon was hidden would
            // still count as wanted in `pullAndRelease` when the weapon comes back.
            weaponManager->pullGrenadeState = false;
            weaponManager->offhandThrowActive = false;
            weaponManager->grenadeThrownState = false;
        }
        if (b.lowerGunForClimb) {
            if (ironSights) ironSights->climbOffset = meleeSwingDelay != 0 ? -1.4f : -0.4f;
            canShoot = false;
            sprintState = false;
        } else {
            // Hidden for another reason than a climb, the weapon still counts as ready, so
            // `canShoot` does not mean that it can be seen.
            setReady();
        }
        return;
    }
    hideAnimState = false;
    if (ironSights) ironSights->climbOffset = 0;
    // Any one of these is enough. Holding fire is among them, so pulling the trigger raises the
    // weapon out of a sprint, but not while prone.
    bool ready = (!b.sprinting && !b.prone) || (reloading() && !b.sprintReloadAllowed) || b.crouched ||
                 (zoomed() && meleeSwingDelay == 0) || b.sprintCancelled || (b.jumping && !b.grounded) ||
                 b.fallingDistance > 0.75f || (fireHeld() && !b.prone);
    if (ready) {
        sprintReloadState = false;
        return setReady();
    }
    // Sprinting or lying prone lowers the weapon only with real movement. With `forwardOnlySprint`
    // that means forward or back input, so sideways input alone leaves the weapon up unless the
    // player is prone.
    bool actuallyMoving = (b.forwardOnlySprint && b.inputY != 0) || (!b.forwardOnlySprint && b.moving) ||
                          (b.prone && b.inputX != 0);
    if (actuallyMoving) {
        // Clearing this makes the next `setReady` stamp a new recovery time.
        sprintState = false;
        canShoot = false;
    } else {
        setReady();
    }
}

// One click per press when fire meets an empty gun with nothing in reserve.
void WeaponBehavior::outOfAmmoClick() {
    if (!fireHeld()) {
        // Letting go of fire allows one more click, either here or in `failsUnderWater`. The flag
        // is shared, so one press cannot click in both places.
        cantFireState = true;
        waterFireState = false;
        // Samples the audio clock at most once every 2 s while fire is released. `takeClock`
        // compares against this sample to see whether the clock is moving at all.
        if (now() - oldTimeChecked > 2) {
            oldTime = engine::Audio::dspTime();
            oldTimeChecked = now();
        }
        return;
    }
    if (cantFireState && canShoot && bulletsLeft < 1 && doReload && ammo < 1 && !meleeIfNoAmmo &&
        riflePlayedEnough()) {
        if (otherfx && noammoSnd) otherfx->playOneShot(noammoSnd, 1);
        shooting = false;
        cantFireState = false;
    }
}

// With burst-and-auto the button cycles single -> burst -> automatic -> single;
// without it, single <-> automatic.
void WeaponBehavior::fireModeButton() {
    bool pressed = input && (input->fireModePressed() || input->fireModePressed2());
    if (!pressed) {
        fireModeState = true;
        return;
    }
    // `fireModeState` goes back to true only when the button is up, so holding it changes the mode
    // once.
    if (!fireModeState || !canShoot || reloading() || !riflePlayedEnough()) return;
    // A burst in progress is dropped, and so is a release shot that has not left yet, so neither
    // carries over into the new mode.
    burstState = false;
    burstShotsFired = 0;
    doReleaseFire = false;
    if (!fireModeSelectable) return;
    auto click = [this] {
        if (otherfx && noammoSnd) otherfx->playOneShot(noammoSnd, 1);
    };
    if (semiAuto) {
        fireModeState = false;
        semiAuto = false;
        // The flash fades faster once the weapon leaves single fire: from 0.45, a rate of 6.5
        // takes about 0.07 s and 3.5 about 0.13 s. Weapons with two or more projectiles use 2 in
        // both branches.
        muzzleFlashReduction = projectileCount >= 2 ? 2.f : 6.5f;
        click();
        if (burstAndAuto && !burstFire) burstFire = true;
    } else {
        if (burstAndAuto && burstFire)
            burstFire = false;
        else
            semiAuto = true;
        fireModeState = false;
        muzzleFlashReduction = projectileCount >= 2 ? 2.f : 3.5f;
        click();
    }
}

void WeaponBehavior::resetFireString() {
    // `bulletsJustFired` counts one string of shots and feeds both the growing spread and the
    // barrel smoke. With a `fireRate` of 0.1, a pause of more than 0.3 s starts a new string.
    if (now() - shootStartTime > fireRate + 0.2f) bulletsJustFired = 0;
}

// Fires an animator trigger only when the pose changes; `sprintAnimState` remembers which pose was
// asked for last. Calling it every frame therefore does not restart the animation.
void WeaponBehavior::sprintAnimation() {
    const kit::PlayerBody* b = body.get();
    bool upright = canShoot || !b || b->hideWeapon || b->crouched || b->risingFromProne || reloading() ||
                   b->sprintCancelled || !b->moving;
    if (upright) {
        if (!sprintAnimState) return;
        if (weaponManager) weaponManager->sprintSwitchTime = now();
        trigger(AnimatorComponent.get(), "SprintingReverse");
        sprintAnimState = false;
    } else if (!sprintAnimState) {
        if (weaponManager) weaponManager->sprintSwitchTime = now();
        trigger(AnimatorComponent.get(), "Sprinting");
        sprintAnimState = true;
    }
}

// --- the trigger -------------------------------------------------------------------------------

void WeaponBehavior::trigger() {
    bool held = fireHeld();
    // A normal weapon pulls while fire is held. A fire-on-release weapon ignores the button here
    // and waits for `pullAndRelease` to set `doReleaseFire`.
    bool pull =
        (held && !fireOnRelease && !meleeActive) || (fireOnRelease && doReleaseFire && !waterFireState);
    if (!pull) {
        // Only letting go clears these two, which is what limits a held button to one shot or one
        // burst.
        semiState = false;
        burstHold = false;
        return;
    }
    if (semiAuto) {
        // One shot a press - but a press that meets the rifle not yet ready
        // (still coming up after the draw, recovering, switching) is kept
        // while it is held, so the shot leaves as soon as the rifle can fire
        // instead of the press being spent on nothing.
        if (!semiState) {
            // `Fire` returns nothing and may refuse, but it raises the counter only after all its
            // tests have passed, so a changed value proves that a shot left.
            unsigned before = shotsFired_;
            Fire();
            semiState = shotsFired_ != before;
        }
    } else if (burstFire) {
        // This only opens the burst; `burstContinuation` fires the shots, so the burst runs on
        // even if the button is let go.
        if (!burstState && !burstHold) {
            burstState = true;
            if (burstShotsFired < burstShots) burstHold = true;
        }
    } else {
        Fire();
    }
}

void WeaponBehavior::burstContinuation() {
    if (!burstState || !burstFire) return;
    bool lost = !canShoot || reloading() || (weaponManager && weaponManager->switching) ||
                now() < startTime + readyTimeAmt;
    if (lost) {
        burstState = false;
        burstShotsFired = 0;
    }
    // Calls `Fire` until `burstShots` have left. `FireOneShot` does the counting, so calls that
    // `Fire` refuses between shots do not shorten the burst. With 3, the call after the third shot
    // closes it.
    if (burstShotsFired < burstShots) {
        Fire();
    } else {
        burstState = false;
        burstShotsFired = 0;
    }
}

// --- Fire ----------------------------------------------------------------------------------------

bool WeaponBehavior::failsAmmoTests() const {
    if (meleeActive) return false;
    // A weapon that reloads fires from `bulletsLeft`, any other straight from `ammo`. The last
    // test is the single-fire limit of one shot a press.
    return (doReload && bulletsLeft <= 0) || (!doReload && ammo < 1) || (semiAuto && semiState);
}

// Refuses the shot while the player is submerged, unless the weapon may fire there and is not
// lowered for swimming. Melee strokes pass.
bool WeaponBehavior::failsUnderWater() {
    if (!body || !body->holdingBreath || meleeActive) return false;
    if (fireableUnderwater && !body->lowerGunForSwim) return false;
    if (cantFireState) {
        if (otherfx && noammoSnd) otherfx->playOneShot(noammoSnd, 1);
        cantFireState = false;
        // Blocks a pending release shot in `trigger` until `outOfAmmoClick` sees fire let go.
        waterFireState = true;
    }
    return true;
}

bool WeaponBehavior::failsReloadInterplay() const {
    // When one reload step does not fill the clip, the weapon is loaded in portions, and only then
    // can a shot interrupt its reload.
    bool perCartridge = bulletsToReload != bulletsPerClip;
    if (meleeActive || !(perCartridge || reloading()) || !(doReload || ammo <= 0)) return false;
    // A reload blocks the shot unless two steps' worth of rounds are in and `reloadTime` has
    // passed since `reloadEndTime`. Loading one at a time, that means at least 2 rounds.
    if (reloading())
        return !(perCartridge && bulletsLeft >= 2 * bulletsToReload && reloadEndTime + reloadTime < now());
    return perCartridge && bulletsLeft < 1;
}

// The audio clock times automatic fire exactly; without it (stopped audio,
// slow weapons) game time does.
void WeaponBehavior::takeClock() {
    double dsp = engine::Audio::dspTime();
    // A reading equal to the sample means the audio clock stands still. Weapons with a `fireRate`
    // of 0.3 or more use game time in any case.
    if (dsp != oldTime && fireRate < 0.3f) {
        time = dsp;
        audioDisabled = false;
    } else {
        time = Time::time();
        if (!audioDisabled) {
            // The stored times belong to the audio clock and mean nothing in game time. If audio
            // stood at 500 and the game at 60, a last shot at 500 would block firing for minutes,
            // so both start again from 0.
            lastFireTime = nextFireTime = 0;
            audioDisabled = true;
        }
    }
}

// Runs through every reason not to shoot and leaves without a trace of a shot if one applies, so
// callers may try each frame. Only past the timing tests are the sound, the times and the
// sequences touched.
void WeaponBehavior::Fire() {
    if (failsAmmoTests()) return;
    if ((cameraControl && cameraControl->rotating) || (disableFiring && thirdPerson())) return;
    if (failsUnderWater()) return;
    if (failsReloadInterplay()) return;
    bool switching = weaponManager && weaponManager->switching;
    if (!((canShoot && !switching) || doReleaseFire || meleeActive)) return;
    // The wait after a sprint applies to first-person shots only; release shots and melee strokes
    // skip it as well. The draw time on the next line spares none of them.
    if (!(recoveryTime + recoveryTimeAmt < now() || thirdPerson() || doReleaseFire || meleeActive)) return;
    if (!(now() > startTime + readyTimeAmt)) return;
    takeClock();
    if (time < lastFireTime + fireRate * 0.8) return;
    // After a long enough pause the rhythm starts again from now. Otherwise `nextFireTime` stays
    // on its grid, whatever the frame times.
    if (time > lastFireTime + firingPauseMinimumTime) nextFireTime = time;
    // The audio clock does not slow down with the time scale, so in slow motion the gap between
    // shots is also measured in game time.
    if (Time::timeScale() < 1 && now() < shootStartTime + fireRate) return;
    // A shot may pass a little early so that its sound can be scheduled exactly. With the next
    // shot due at 10.1 and `schedulingTime` at 0.02, it passes just after 10.08 while the sound
    // still starts at 10.1.
    if (!(time > nextFireTime - schedulingTime)) return;
    // the shot
    ++shotsFired_;
    firePitch = engine::Random::range(0.96f, 1.f);
    bool meleePull = meleeSwingDelay != 0 || meleeActive;
    if (meleePull) {
        if (firefx && meleeSnd) firefx->playOneShot(meleeSnd, fireVol);
        silentShots = true;
    } else {
        // Scheduling needs game time to run at full speed; at any other scale the sound plays at
        // once.
        if (Time::timeScale() == 1)
            PlayerAltAutoFireSources(nextFireTime);
        else if (firefx && fireSnd)
            firefx->playOneShot(fireSnd, fireVol);
        silentShots = initialSilentShots;
    }
    // The planned time is stored and not the current one. Storing the current one would add each
    // frame's delay to the rhythm, and automatic fire would drift.
    lastFireTime = nextFireTime;
    nextFireTime += fireRate;
    if (bulletsToReload != bulletsPerClip) abortReloadBookkeeping();
    // An earlier `FireOneShot` may still be waiting out a melee delay; it is dropped, so two never
    // run together.
    stopSequence("FireOneShot");
    startSequence("FireOneShot", FireOneShot());
    stopSequence("Reload");
    if (ironSights) ironSights->reloading = false;
    if (otherfx) otherfx->clip = nullptr;
    if (!meleePull) {
        bulletsJustFired++;
        startSequence("MuzzFlash", MuzzFlash());
        if (spawnShell) startSequence("SpawnShell", SpawnShell());
    }
    if (!(body && body->holdingObject)) {
        shootStartTime = now();
        shooting = true;
        doReleaseFire = false;
    }
}

// Consecutive shots alternate between two sources, so a shot never cuts off the one before.
void WeaponBehavior::PlayerAltAutoFireSources(double playTime) {
    // If any source is missing nothing plays, and the turn is not passed on.
    if (!firefx || !autoFireAsource1 || !autoFireAsource2) return;
    firefx->clip = fireSnd;
    autoFireAsource2->clip = fireSnd;
    engine::AudioSource* s = curAutofireAsource ? autoFireAsource1.get() : autoFireAsource2.get();
    s->volume = fireVol;
    s->playScheduled(playTime);
    curAutofireAsource = !curAutofireAsource;
}

// Returns a direction with random spread in the camera's axes in third person, and in the weapon's
// own otherwise. `Fire` has already counted the present shot by the time this runs.
Vec3 WeaponBehavior::SprayDirection() {
    bool selectableSemi = fireModeSelectable && semiAuto;
    float s;
    // With `shotSpread` at 0.06 the hip gives 0.06 and zooming 0.02; selectable weapons in single
    // fire get 0.03 and 0.012. Crouching then takes a quarter off.
    if (zoomed() && meleeSwingDelay == 0)
        s = selectableSemi ? shotSpread / 5 : shotSpread / 3;
    else
        s = selectableSemi ? shotSpread * 0.5f : shotSpread;
    shotSpreadAmt = body && body->crouched ? s * 0.75f : s;
    float k = 1;
    // Up to `shotsBeforeRecoil` the factor is a flat 1.2, after that it grows with the string.
    // With 4 and `aimDirRecoilIncrease` at 2, the sixth shot gives 3 to the power 0.6, about 1.93.
    // A larger `aimDirRecoilIncrease` slows the growth.
    if (useRecoilIncrease)
        k = bulletsJustFired <= shotsBeforeRecoil
                ? 1.2f
                : std::pow(static_cast<float>(bulletsJustFired - shotsBeforeRecoil + 1),
                           1.2f / aimDirRecoilIncrease);
    float u1 = engine::Random::value(), u2 = engine::Random::value();
    // Each offset runs evenly from minus to plus the spread, so the pattern is square. With z at
    // 1, the offsets are sideways distance per unit forward, and the vector is not of unit length.
    Vec3 local(k * shotSpreadAmt * (1 - 2 * u1), k * shotSpreadAmt * (1 - 2 * u2), 1);
    if (thirdPerson() && mainCamTransform) return mainCamTransform->transform().transformDirection(local);
    return transform().transformDirection(local);
}

// --- FireOneShot ----------------------------------------------------------------------------------

engine::Sequence WeaponBehavior::FireOneShot() {
    if (meleeActive && body && body->sprinting) co_await engine::wait(0.15f);
    hitCount = 0;
    // Remembered because `offhandMelee` may clear `meleeActive` while the stroke waits out its
    // delay, and `meleeCast` still needs to know which range to use.
    offhandStroke_ = meleeActive;
    bool melee = meleeSwingDelay != 0 || meleeActive;
    if (melee) {
        playSwing();
        float delay = meleeActive ? offhandMeleeDelay : thirdPerson() ? tpMeleeSwingDelay : meleeSwingDelay;
        co_await engine::wait(delay);
    } else {
        if (useWeaponKick) {
            WeaponKick();
            trigger(WeaponAnimatorComponent.get(), "Fire");
        }
        // The round is spent once per pull, not per projectile, and before the camera test below,
        // so it is gone even if no ray can be cast.
        if (doReload)
            bulletsLeft -= 1;
        else
            ammo -= 1;
        if (burstFire) burstShotsFired++;
        trigger(PlayerModelAnim.get(), "Fire");
        if (tpUseShotgunAnims) trigger(tpShotgunAnim.get(), "Pump");
        trigger(tpPistolAnim.get(), "Fire");
    }
    if (!mainCamTransform || !playerObj) co_return;
    for (int i = 0; i < projectileCount; ++i) {
        direction = SprayDirection();
        auto& cam = mainCamTransform->transform();
        Vec3 eye = playerObj->transform().position() + playerObj->transform().up() * 0.8f;
        // `d1` is the distance from the camera to the eye, `d2` to the player's origin. Both serve
        // to start rays level with the player when the camera stands behind.
        float d1 = glm::distance(cam.position(), eye);
        float d2 = glm::distance(playerObj->transform().position(), cam.position());
        castShotRay(eye, d1, d2);
        if (projectilePoolIndex == 0 || meleeActive) {
            if (!melee) {
                castHitScan(eye, d2);
                if (useTracers) startSequence("EmitTracers", EmitTracers(direction));
            } else {
                meleeCast();
                // An off-hand stroke hits once, whatever `projectileCount` says; a melee weapon
                // casts that many times.
                if (offhandStroke_) break;
            }
        } else {
            launchProjectile(d2);
        }
    }
}

// The aimed point: what lies under the view's centre (plus spread), or 20
// units out; `lookDirection` runs from the eye to it.
void WeaponBehavior::castShotRay(Vec3 eye, float d1, float d2) {
    (void)d2;
    // The ray starts `d1` ahead of the camera, so in third person things between camera and player
    // are not taken for the aimed point.
    auto& cam = mainCamTransform->transform();
    Vec3 dir = cam.forward() + direction;
    auto hit = scene().system<engine::PhysicsWorld>().raycast(cam.position() + cam.forward() * d1, dir, range,
                                                              static_cast<unsigned>(bulletMask));
    Vec3 p = hit ? hit->point : cam.position() + dir * 20.f;
    // Normalizing a zero vector would give invalid numbers, so if the point falls on the eye the
    // previous direction is kept.
    if (glm::length(p - eye) > 1e-6f) lookDirection = glm::normalize(p - eye);
}

void WeaponBehavior::castHitScan(Vec3 eye, float d2) {
    auto& world = scene().system<engine::PhysicsWorld>();
    auto& cam = mainCamTransform->transform();
    unsigned mask = static_cast<unsigned>(bulletMask);
    if (!thirdPerson()) {
        bool dz = mouseLook && mouseLook->dzAiming;
        // With dead-zone aiming the weapon's look is added to the spread direction. The direction
        // handed on to `HitObject` includes it in both cases.
        Vec3 dir = dz ? weaponLookDirection + direction : direction;
        if (auto hit = world.raycast(cam.position(), dir, range, mask))
            hitWithWaterRay(*hit, weaponLookDirection + direction);
        return;
    }
    auto near = world.raycast(eye, lookDirection, range, mask);
    if (!near) return;
    // In third person something close to the player may lie off the camera's line, so a hit within
    // 1.5 units of the eye counts directly. Anything farther is cast again from the camera, to
    // strike where the view points.
    if (near->distance < 1.5f) return hitWithWaterRay(*near, lookDirection);
    Vec3 dir = cam.forward() + direction;
    if (auto hit = world.raycast(cam.position() + cam.forward() * (d2 * 0.9f), dir, range, mask))
        hitWithWaterRay(*hit, dir);
}

// A shot into water goes on below the surface.
void WeaponBehavior::hitWithWaterRay(const engine::RaycastHit& hit, Vec3 dirArg) {
    HitObject(hit, dirArg);
    if (hit.object->tag != "Water") return;
    // The second ray starts at the surface, along `direction`, and uses `liquidMask` in place of
    // `bulletMask`. Whatever it finds goes through `HitObject` like any other hit.
    if (auto under = scene().system<engine::PhysicsWorld>().raycast(hit.point, direction, range,
                                                                    static_cast<unsigned>(liquidMask)))
        HitObject(*under, dirArg);
}

// --- HitObject ----------------------------------------------------------------------------------

void WeaponBehavior::HitObject(const engine::RaycastHit& hit, Vec3 directionArg, bool isSecondCast) {
    (void)isSecondCast;
    // Stored before any of the returns, so it holds the direction of the last hit handed in, even
    // one on scenery.
    KillShotBullet::weaponLook = directionArg;
    if (!hit.object) return;
    const std::string& tag = hit.object->tag;
    if (tag != "head" && tag != "body") return;
    // A body already down is no target left: it is not counted again, and the
    // kill shot is not spent on it (its colliders stay tagged while it lies
    // there, often right where the next target is about to appear).
    auto* c = hit.object->getInParent<CharacterGenericHandler>();
    if (c && c->dead) return;
    // While two or more targets remain, a hit simply downs one. From 3, two hits bring the count
    // to 1 and the next one becomes the kill shot.
    if (numberOfTargets >= 2) {
        Raycasting::headShot = tag == "head";
        // Marked at once, so a further projectile of the same shot meets the test above and does
        // not count the body twice.
        if (c) c->dead = true;
        numberOfTargets--;
        return;
    }
    // Starting this before the muting is harmless, because the sequence begins with its wait.
    startSequence("waitSoundOn", waitSoundOn());
    for (auto& s : {firefx, otherfx, autoFireAsource2})
        if (s) s->mute = true;
    lastBullet = true;
    // The target data is filled in before the bullet is created, so it is ready for anything that
    // reads it from then on. Without a usable template only these fields are set.
    target = hitPoint = hit.point;
    enemy = hit.object;
    if (!bullet.empty() && bulletPoint && engine::hasTemplate(bullet))
        scene().instantiate(bullet, bulletPoint->transform().position(), bulletPoint->transform().rotation());
}

}  // namespace game
