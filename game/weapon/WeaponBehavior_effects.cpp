// WeaponBehavior: what a shot shows and sounds like - the muzzle flash and its
// light, muzzle and barrel smoke, tracers, shells, the silence during the kill
// shot - and the rifle's other looks: shading by the sun and the weapon light.
#include <cmath>

#include "engine/core/Random.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "game/weapon/WeaponBehavior.h"
#include "kit/CameraControl.h"
#include "kit/EffectsEmitter.h"
#include "kit/InputLayer.h"
#include "kit/MouseLook.h"
#include "kit/ObjectPool.h"
#include "kit/PlayerBody.h"
#include "kit/ShellCasing.h"
#include "kit/ShooterPlayer.h"
#include "kit/WeaponManager.h"
#include "kit/WeaponPivot.h"

namespace game {

using engine::Color;
using engine::Time;
using engine::Vec3;

namespace {

// The factor is clamped so that a long frame cannot overshoot the target: `weaponShading` passes
// `deltaTime * 5`, and a 0.3 s frame would give 1.5, which lands exactly on `b` instead of beyond
// it.
Color lerpColor(const Color& a, const Color& b, float t) {
    t = engine::clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The emission rate serves here as the number of particles per `emit` call, not per second. It is
// rounded to the nearest whole number: 2.4 gives 2, and a rate under 0.5 gives none.
int emissionCount(const engine::ParticleSystem& p) {
    return static_cast<int>(std::lround(p.rateOverTime));
}

}  // namespace

// Slow motion lowers every shot and reload sound with the time scale.
void WeaponBehavior::soundPitches() {
    float ts = Time::timeScale();
    if (otherfx) otherfx->pitch = ts;
    // `Fire` draws a new `firePitch` for each shot, and the time scale multiplies it: 0.98 at half
    // speed plays at 0.49. This must come before the next two lines, which copy the result.
    if (firefx) firefx->pitch = firePitch * ts;
    if (autoFireAsource1 && firefx) autoFireAsource1->pitch = firefx->pitch;
    if (autoFireAsource2 && firefx) autoFireAsource2->pitch = firefx->pitch;
}

// Picks the renderer that `MuzzFlash` lights and `fadeFlashAndLight` fades. The fade touches only
// the chosen one, so the first-person renderer is switched off here, or a flash caught by the
// change of view would stay lit.
void WeaponBehavior::chooseMuzzleRenderer() {
    if (thirdPerson()) {
        if (muzzleRendererFP) muzzleRendererFP->setEnabled(false);
        muzzleRenderer = muzzleRendererTP;
    } else {
        muzzleRenderer = muzzleRendererFP;
    }
}

// Takes back, frame by frame, what `MuzzFlash` switched on. The flash loses alpha at a steady
// rate: from 0.45 with a reduction of 6.5 it is gone after about 0.07 s. The renderer itself goes
// off on the call after alpha reaches 0.
void WeaponBehavior::fadeFlashAndLight() {
    float dt = Time::deltaTime();
    if (muzzleFlash && muzzleRenderer && muzzleRenderer->enabled()) {
        if (flashAlpha_ > 0) {
            flashAlpha_ = std::max(0.f, flashAlpha_ - muzzleFlashReduction * dt);
            Color c = muzzleRenderer->getColor("_TintColor");
            c.a = flashAlpha_;
            muzzleRenderer->setColor("_TintColor", c);
        } else {
            muzzleRenderer->setEnabled(false);
        }
    }
    if (!muzzleLight) return;
    // The light belongs to the first-person view only, so a change of view while it is lit puts it
    // out at once instead of letting it fade.
    if (thirdPerson()) {
        muzzleLight->intensity = 0;
        muzzleLight->setEnabled(false);
        return;
    }
    if (!muzzleLight->enabled()) return;
    if (muzzleLight->intensity > 0) {
        // The light holds its full strength until `muzzleLightDelay` has passed since the shot,
        // and only then falls.
        if (now() - shootStartTime > muzzleLightDelay) muzzleLight->intensity -= muzzleLightReduction * dt;
    }
    // Tested after the subtraction, so a step that takes the intensity to zero or below switches
    // the light off in the same frame.
    if (muzzleLight->intensity <= 0) muzzleLight->setEnabled(false);
}

// While the weapon is hidden in third person (no muzzle), effects wait for it.
static bool waitingForMuzzle(const WeaponBehavior& w, bool thirdPerson) {
    // Reloading ends the wait as well. Callers ask again every frame with the current view, so a
    // change to first person also lets a waiting effect go on.
    return !w.muzzActive && thirdPerson && !w.reloading();
}

// `offset.x` and `offset.y` follow the camera's own axes and are dropped when `sideways` is false,
// which puts the point on the line of sight. `offset.z` runs along `look`, so it follows the
// weapon even where that differs from the camera's forward.
Vec3 placeBesideView(const engine::Transform& cam, const Vec3& offset, bool sideways, float forward,
                     const Vec3& look) {
    Vec3 p = cam.position();
    if (sideways) p += cam.right() * offset.x + cam.up() * offset.y;
    return p + cam.forward() * forward + look * offset.z;
}

// Started by `Fire` for every shot that is not a melee stroke. Under water the light and the
// muzzle smoke are left out, but the flash still shows, in the water colour if there is a weapon
// manager.
engine::Sequence WeaponBehavior::MuzzFlash() {
    // Without a flash object the light, the muzzle smoke and the barrel smoke are skipped too,
    // since all of them are started below.
    if (!muzzleFlash) co_return;
    while (waitingForMuzzle(*this, thirdPerson())) co_await engine::nextFrame();
    bool underWater = body && body->holdingBreath;
    if (!underWater) {
        if (muzzleLight && !thirdPerson()) {
            muzzleLight->setEnabled(true);
            // Set outright rather than added, so quick fire brings the light back to 8 with each
            // shot and never builds it up further.
            muzzleLight->intensity = 8;
        }
        if (useMuzzleSmoke && muzzleSmokeParticles && mainCamTransform) {
            muzzleSmokeColor.a = muzzleSmokeAlpha;
            if (auto* r = muzzleSmokeParticles->object().get<engine::MeshRenderer>())
                r->setColor("_TintColor", muzzleSmokeColor);
            auto& smoke = muzzleSmokeParticles->transform();
            if (thirdPerson() && thirdPersonSmokePos)
                smoke.setPosition(thirdPersonSmokePos->transform().position());
            else
                smoke.setPosition(placeBesideView(mainCamTransform->transform(), muzzleSmokeOffset, !zoomed(),
                                                  smokeForward, weaponLookDirection));
            muzzleSmokeParticles->emit(emissionCount(*muzzleSmokeParticles));
        }
    }
    // `Fire` counts the shot before it starts this sequence, so with `barrelSmokeShots` at 3 the
    // third shot of a string starts the smoke. The flag keeps a second `BarrelSmoke` from running
    // beside the first.
    if (barrelSmokeParticles && bulletsJustFired >= barrelSmokeShots && !barrelSmokeActive) {
        barrelSmokeActive = true;
        startSequence("BarrelSmoke", BarrelSmoke());
    }
    Color c{1, 1, 1, 1};
    if (underWater && weaponManager) {
        const Color& w = weaponManager->waterMuzzFlashColor;
        c = {w.r, w.g, w.b, 1};
    }
    // Alpha is set after the colour is chosen, so the tint never decides it. `flashAlpha_` must
    // get the same value, because the fade counts down from that field and not from the material.
    c.a = engine::Random::range(0.4f, 0.5f);
    flashAlpha_ = c.a;
    if (muzzleRenderer) {
        muzzleRenderer->setColor("_TintColor", c);
        muzzleRenderer->setEnabled(true);
    }
    float spin = engine::Random::value() * 360;
    if (thirdPerson()) {
        if (muzzleRenderer) {
            auto& t = muzzleRenderer->transform();
            // The turn is multiplied onto the present rotation, so the flash keeps the direction
            // of its own z axis and only rolls about it. In first person the local rotation is
            // replaced instead.
            t.setLocalRotation(t.localRotation() * engine::angleAxis(spin, Vec3(0, 0, 1)));
        }
    } else {
        muzzleFlash->transform().setLocalRotation(engine::angleAxis(spin, Vec3(0, 0, 1)));
    }
}

// Smokes from the barrel once a string of shots pauses. One run serves the whole string: it keeps
// looping while shots continue, but emits only between them.
engine::Sequence WeaponBehavior::BarrelSmoke() {
    while (waitingForMuzzle(*this, thirdPerson())) co_await engine::nextFrame();
    // Taken after the wait for the muzzle but before the 0.45 s pause, so the pause counts towards
    // the duration: with `barrelSmokeDuration` at 2 the smoke can show for about 1.55 s, and at
    // 0.45 or less not at all.
    float t0 = now();
    co_await engine::wait(0.45f);
    while (now() < t0 + barrelSmokeDuration) {
        bool interrupted = now() - lastMeleeTime < meleeAttackTime || (body && body->sprinting) ||
                           (weaponManager && weaponManager->offhandThrowActive);
        // A melee stroke, sprinting or an off-hand throw ends the smoke for good instead of
        // pausing it; a later shot has to start it anew.
        if (interrupted) break;
        bool stillFiring = fireHeld() && !reloading() && now() - shootStartTime <= 0.1f;
        if (!stillFiring && barrelSmokeParticles && mainCamTransform) {
            auto& smoke = barrelSmokeParticles->transform();
            // Zooming normally brings the smoke to the centre of the view, but dead-zone zooming
            // keeps the sideways offset.
            bool sideways = !zoomed() || (pivot && pivot->deadzoneZooming);
            if (thirdPerson() && thirdPersonSmokePos)
                smoke.setPosition(thirdPersonSmokePos->transform().position());
            else
                smoke.setPosition(placeBesideView(mainCamTransform->transform(), barrelSmokeOffset, sideways,
                                                  smokeForward, weaponLookDirection));
            // Emission goes by frames and not by time, so it has to stop while the time scale is
            // 0, or particles would pile up in one spot.
            if (Time::timeScale() > 0) barrelSmokeParticles->emit(emissionCount(*barrelSmokeParticles));
        }
        co_await engine::nextFrame();
    }
    // Reached both when the time runs out and after an interruption. If the flag stayed set,
    // `MuzzFlash` would never start the smoke again.
    barrelSmokeActive = false;
}

// The spread comes in by value because `FireOneShot` overwrites its `direction` field for the next
// projectile, possibly while this sequence still waits for the muzzle.
engine::Sequence WeaponBehavior::EmitTracers(Vec3 tracerDirection) {
    while (waitingForMuzzle(*this, thirdPerson())) co_await engine::nextFrame();
    if (!effects || !mainCamTransform) co_return;
    if (thirdPerson()) {
        Vec3 start = thirdPersonSmokePos ? thirdPersonSmokePos->transform().position() : origin;
        effects->BulletTracers(lookDirection + tracerDirection, start, tracerDistTp, 0, true);
        co_return;
    }
    auto& cam = mainCamTransform->transform();
    Vec3 start = cam.position();
    // Zooming drops only the sideways part here. The vertical offset stays, unlike in
    // `placeBesideView`, which drops both.
    if (!zoomed()) start += cam.right() * tracerOffset.x;
    start += cam.up() * tracerOffset.y + cam.forward() * smokeForward + weaponLookDirection * tracerOffset.z;
    tracerOrigin = start;
    effects->BulletTracers(weaponLookDirection + tracerDirection, start, tracerDist, tracerSwimDist, true);
}

engine::Sequence WeaponBehavior::SpawnShell() {
    while (waitingForMuzzle(*this, thirdPerson())) co_await engine::nextFrame();
    if (shellEjectDelay > 0) co_await engine::wait(shellEjectDelay);
    // View and zoom are read after the delay, so the shell leaves from the place that fits the
    // moment of ejection and not the moment of the shot.
    bool tp = thirdPerson();
    if (tp)
        shellEjectPos = shellEjectPositionTP;
    else if (shellEjectPositionZoom && zoomed() && !(pivot && pivot->deadzoneZooming))
        shellEjectPos = shellEjectPositionZoom;
    else
        shellEjectPos = shellEjectPosition;
    if (!shellEjectPos || !pool) co_return;
    auto& eject = shellEjectPos->transform();
    engine::Object* s = pool->spawn(shellRBPoolIndex, eject.position(), eject.rotation());
    if (!s) co_return;
    shell = s;
    Vec3 scale = shellScale;
    // In third person large shells shrink and small ones grow: a scale of 4 becomes 2.6, a scale
    // of 1 becomes 1.5.
    if (tp) scale *= shellScale.x > 3 ? 0.65f : 1.5f;
    s->transform().setLocalScale(scale);
    auto* rb = s->get<engine::Rigidbody>();
    if (auto* casing = s->get<kit::ShellCasing>()) {
        // A pooled shell may have been used before, so sequences still running on its casing are
        // stopped before the fields are filled again.
        casing->stopAllSequences();
        casing->playerObj = playerObj;
        casing->dzAiming = mouseLook && mouseLook->dzAiming;
        casing->playerRb = playerObj ? playerObj->get<engine::Rigidbody>() : nullptr;
        casing->weapon = this;
        casing->rb = rb;
        casing->player = player;
        casing->gunObj = &object();
        casing->poolIndex = shellRBPoolIndex;
    }
    s->setActive(false);
    // The parent is always that of the normal first-person position, even if the shell left from
    // the zoom or third-person one. It is changed while the shell is inactive.
    if (shellEjectPosition) s->transform().setParent(shellEjectPosition->transform().parent());
    s->setActive(true);
    // Each axis varies on its own: 0.7 to 1.1 of `shellSide`, 0.6 to 1.1 of `shellUp` and 0.4 to
    // 0.6 of `shellForward`.
    Vec3 local(shellSide * (0.7f + 0.4f * engine::Random::value()),
               shellUp * (0.6f + 0.5f * engine::Random::value()),
               shellForward * (0.4f + 0.2f * engine::Random::value()));
    shellEjectDirection = local;
    if (rb) {
        // A reused body may still carry the motion of its last flight, which would add to the new
        // impulse.
        rb->setVelocity(Vec3(0));
        rb->setAngularVelocity(Vec3(0));
        rb->maxAngularVelocity = 1000;
        // Third person throws along the axes of the ejection point, first person along those of
        // the weapon. Shells with an x scale below 3 get half as much force again in third person.
        Vec3 impulse = tp ? eject.transformDirection(local) * shellForce * (shellScale.x < 3 ? 1.5f : 1.f)
                          : transform().transformDirection(local) * shellForce;
        rb->addForce(impulse, engine::ForceMode::Impulse);
    }
    // Comes last, when the casing's fields, the parent and the impulse are all set.
    if (auto* casing = s->get<kit::ShellCasing>()) casing->InitializeShell();
}

// The kill shot plays in silence; the rifle is heard again 2 s (scaled) later.
engine::Sequence WeaponBehavior::waitSoundOn() {
    co_await engine::wait(2);
    // These must be the sources that `HitObject` mutes; one added only there would stay silent.
    for (auto& s : {firefx, otherfx, autoFireAsource2})
        if (s) s->mute = false;
}

// Moves the weapon's colour towards `shadeColor` or white by a share of the remaining distance
// each frame. At 0.02 s a frame the share is 0.1, so going from 1 to 0.5 gives 0.95, then 0.905.
void WeaponBehavior::weaponShading() {
    float k = Time::deltaTime() * 5;
    auto writeColor = [this] {
        for (auto& r : materials)
            if (r) r->setColor("_Color", smoothedColor);
    };
    if (!shadeWeapon) {
        // Red alone stands for the whole colour in these tests, so the way back to white ends when
        // red reaches 1, and a `shadeColor` with red at 1 would never be faded in.
        if (smoothedColor.r < 1) {
            smoothedColor = lerpColor(smoothedColor, Color{1, 1, 1, 1}, k);
            writeColor();
            shaded = false;
        }
        return;
    }
    // The ray to the sun is cast only once per `updateInterval`; between casts the last answer
    // holds while the colour keeps moving.
    if (sunLightObj && now() - lastUpdate > updateInterval && mainCamTransform) {
        auto& cam = mainCamTransform->transform();
        litPos = cam.position() - cam.up() * 0.25f;
        // In manual mode `shaded` is left as it is, and only the fading below goes on.
        if (!manualShadingMode)
            shaded =
                scene()
                    .system<engine::PhysicsWorld>()
                    .linecast(litPos, sunLightObj->transform().position(), static_cast<unsigned>(bulletMask))
                    .has_value();
        lastUpdate = now();
    }
    if (shaded && smoothedColor.r > shadeColor.r)
        smoothedColor = lerpColor(smoothedColor, shadeColor, k);
    else if (!shaded && smoothedColor.r < 1)
        smoothedColor = lerpColor(smoothedColor, Color{1, 1, 1, 1}, k);
    writeColor();
}

// The spot light is placed every frame, even while it is off, so it is already in the right spot
// when switched on.
void WeaponBehavior::weaponLight() {
    if (spot && mainCamTransform) {
        auto& light = spot->transform();
        if (!thirdPerson() || zoomed()) {
            light.setPosition(mainCamTransform->transform().position());
            engine::Quat q = lightBaseObj ? lightBaseObj->transform().rotation()
                                          : mainCamTransform->transform().rotation();
            // Multiplied on the right, so the half turn is about the light's own up axis and not
            // the world's.
            if (flipLightFacing) q = q * engine::angleAxis(180, Vec3(0, 1, 0));
            light.setRotation(q);
        } else if (playerCharacter) {
            auto& c = playerCharacter->transform();
            // In third person the beam starts 1.2 units behind the character, half a unit up and
            // half a unit to the right, and points where the character faces.
            light.setPosition(c.position() - c.forward() * 1.2f + c.up() * 0.5f + c.right() * 0.5f);
            light.setRotation(c.rotation());
        }
    }
    bool toggle = input && (input->flashlightPressed() || (useZoomSwitch && input->zoomPressed()));
    if (!toggle) return;
    if (otherfx && noammoSnd) otherfx->playOneShot(noammoSnd, 1);
    // The state is flipped once and then copied to the cone, the spot and the point light, so they
    // cannot get out of step.
    lightOn = !lightOn;
    if (lightConeMesh) lightConeMesh->setEnabled(lightOn);
    if (spot) spot->setEnabled(lightOn);
    if (point) point->setEnabled(lightOn);
}

}  // namespace game
