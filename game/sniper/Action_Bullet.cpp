#include "game/sniper/Action_Bullet.h"

#include <glm/geometric.hpp>

#include "engine/core/Random.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "game/characters/CharacterGenericHandler.h"
#include "game/misc/ImpactEffects.h"
#include "game/sniper/Player_Controller.h"
#include "game/sniper/Raycasting.h"

namespace game {

using engine::Time;

namespace {

void setActive(const engine::Ref<engine::Object>& o, bool on) {
    if (o) o->setActive(on);
}

}  // namespace

// --- lifecycle ---------------------------------------------------------------------------------

// The touch controls go off as soon as the bullet exists: nobody looks around in flight.
void Action_Bullet::awake() {
    onceee = false;
    dfauq = false;
    touchUi = scene().findWithTag("touch");
    setActive(touchUi, false);
}

void Action_Bullet::start() {
    thisCol = object().get<engine::BoxCollider>();
    init = false;
    Time::setTimeScale(kStartScale);

    travelingSound = object().get<engine::AudioSource>();
    rando = engine::Random::range(1, 4);
    handBrake = false;
    collided = false;
    lunMera = false;
    camRandom = engine::Random::range(1, 3);
    collisions = 0;

    engine::Object* sound = scene().findWithTag("headshot");
    headShot = sound ? sound->get<engine::AudioSource>() : nullptr;
    trueHit = false;
    lul = once = hole = false;
    targetParent = Raycasting::targetparent;
    speed = kFlightSpeed;

    target = scene().findWithTag("target");
    Camera = scene().findWithTag("MainCamera");
    Canvas = scene().findWithTag("canvas");
    engine::Transform* controls = Canvas ? Canvas->transform().child(2) : nullptr;
    engine::Transform* normal = controls ? controls->child(0) : nullptr;
    noScopePanel = normal ? &normal->object() : nullptr;

    // From now on only the bullet's cameras render.
    setActive(noScopePanel, false);
    setActive(Canvas, false);
    setActive(Camera, false);
    deathTime = kKillViewTime;

    // The marker rides on the victim, so the bullet homes on a walking person.
    if (target) {
        target->transform().setPosition(Raycasting::target);
        target->transform().setParent(targetParent ? &targetParent->transform() : nullptr);
    }
    if (Raycasting::headShot || Raycasting::bodyShot) {
        faceMarker();
        Raycasting::headShot = false;
        Raycasting::bodyShot = false;
    }
    slowMo = false;
    bulletStop = false;
    ChangingBulletColor();
}

void Action_Bullet::update() {
    measureDistance();
    startSequence("RampStep", RampStep());
    ChangingBulletColor();
    homeOnMarker();
    slowDownForTheLastMetres();
    impactWhenMarkerReached();
    watchVictim();
    fly();
    if (!effectCameraOn()) return;
    aimEffectCameraOnce();
    runKillView();
    restoreAndRemove();
}

// --- the frame's steps -------------------------------------------------------------------------

// After impact the marker is gone and the last distance stays.
void Action_Bullet::measureDistance() {
    if (target) distance = glm::distance(transform().position(), target->transform().position());
}

void Action_Bullet::homeOnMarker() {
    if (distance > kCloseRange) faceMarker();
}

// The last metres are shown almost frozen.
void Action_Bullet::slowDownForTheLastMetres() {
    if (distance >= kCloseRange) return;
    if (target) faceMarker();
    Time::setTimeScale(kCloseScale);
}

void Action_Bullet::impactWhenMarkerReached() {
    if (distance > kImpactRange || dfauq) return;
    releaseMarker();
    SastaCollision();
    dfauq = true;
}

void Action_Bullet::watchVictim() {
    if (!effectCameraOn() || !hitVictim) return;
    Time::setTimeScale(kKillViewScale);
    lookAtVictim();
}

// The spin is per frame, not per second: the mesh whirls at any frame rate.
// A turn a little short of a quarter each frame reads as a fast, steady
// spin; a larger one strobes into a slow or a backward turn.
void Action_Bullet::fly() {
    if (handBrake) return;
    transform().translate({0, 0, speed * Time::deltaTime()});
    if (bulletMesh) bulletMesh->transform().rotate({0, 0, speed > 0 ? kSpinPerFrame : 0.f});
}

void Action_Bullet::aimEffectCameraOnce() {
    if (once) return;
    lookAtVictim();
    once = true;
}

void Action_Bullet::runKillView() {
    if (deathTime <= 0) return;
    if (!slowMo) {
        Time::setTimeScale(kKillViewScale);
        slowMo = true;
    }
    deathTime -= Time::deltaTime();
    Time::setTimeScale(Time::timeScale() + kKillViewCreep);
}

// The player's view comes back and the whole template (cameras too) goes.
void Action_Bullet::restoreAndRemove() {
    if (deathTime > 0) return;
    Time::setTimeScale(1);
    setActive(Camera, true);
    setActive(Canvas, true);
    setActive(noScopePanel, true);
    engine::Transform* root = transform().parent();
    scene().destroy(root ? &root->object() : &object());
}

// --- the impacts -------------------------------------------------------------------------------

void Action_Bullet::SastaCollision() {
    if (collided) return;  // the collision route came first
    speed = 0;
    setActive(mainCamera, false);
    if (!dfauq) releaseMarker();
    setActive(touchUi, true);
    if (effectCam) effectCam->object().setActive(true);
    trueHit = true;
    hitVictim = Raycasting::targetparent;
    // The start cleared the head-shot flag, so reaching the marker counts as a body shot.
    if (Raycasting::headShot) {
        damage(hitVictim.get());
        playHeadShotSound();
    } else {
        Raycasting::headShot = false;
        damage(hitVictim.get());
    }
    impactCommon();
}

void Action_Bullet::onCollisionEnter(const engine::Collision& c) {
    if (collided || !c.other) return;  // the proximity route came first
    speed = 0;
    setActive(mainCamera, false);
    setActive(touchUi, true);
    if (effectCam) effectCam->object().setActive(true);
    trueHit = true;
    hitVictim = c.other;
    if (c.other->tag == "head") {
        Raycasting::headShot = true;
        damage(c.other);
        playHeadShotSound();
    } else if (c.other->tag == "body") {
        Raycasting::headShot = false;
        damage(c.other);
    }
    // Anything else (a wall) takes no damage, but the kill view still runs.
    impactCommon();
}

void Action_Bullet::impactCommon() {
    if (thisCol) thisCol->setEnabled(false);
    Player_Controller::detected = 2;  // the view reloads
    if (travelingSound) travelingSound->stop();
    target.reset();
    lunMera = false;
    trueHit = true;
    collided = true;
    speed = 0;
    // The HUD stays down through the kill close-up and comes back with the
    // player's view (restoreAndRemove); with no close-up to show it is back now.
    if (!effectCam) setActive(Canvas, true);
    if (auto* body = object().get<engine::Rigidbody>()) scene().destroy(body);
    // The effects burst where the bullet went in, along its flight, and the
    // blood it carries on marks what stands behind the victim.
    const engine::Vec3 entry = transform().position();
    const engine::Quat along = transform().rotation();
    if (!impactEffect.empty()) scene().instantiate(impactEffect, entry, along);
    if (!bloodeffect.empty()) {
        scene().instantiate(bloodeffect, entry, along);
        scene().instantiate(bloodeffect, entry, along);
    }
    impact::stainBehind(scene(), entry, transform().forward());
    setActive(bulletMesh, false);
    setActive(Camera, true);
    Time::setTimeScale(kKillViewScale);
}

// On the victim's controller, or the nearest one above the part that was hit.
void Action_Bullet::damage(engine::Object* victim) {
    if (!victim) return;
    if (auto* person = victim->getInParent<CharacterGenericHandler>()) person->health -= kDamage;
}

void Action_Bullet::playHeadShotSound() {
    if (headShot && headShot->clip) headShot->playOneShot(headShot->clip);
}

// --- pieces ------------------------------------------------------------------------------------

void Action_Bullet::ChangingBulletColor() {
    const engine::Color* bullet = &orange;
    const engine::Color* trail = &tOrange;
    if (rando == 2) {
        bullet = &blue;
        trail = &tblue;
    } else if (rando == 3) {
        bullet = &red;
        trail = &tRed;
    } else if (rando != 1) {
        return;
    }
    if (bulletBack) {
        bulletBack->color = *bullet;
        bulletBack->setColor("_Color", *bullet);
    }
    if (trailColor) trailColor->color = *trail;
}

void Action_Bullet::releaseMarker() {
    if (target) target->transform().setParent(nullptr);
}

void Action_Bullet::faceMarker() {
    if (target) transform().lookAt(target->transform().position());
}

void Action_Bullet::lookAtVictim() {
    if (effectCam && hitVictim) effectCam->transform().lookAt(hitVictim->transform().position());
}

bool Action_Bullet::effectCameraOn() const {
    return effectCam && effectCam->object().activeSelf();
}

// --- timed sequences ---------------------------------------------------------------------------

// One ramp step a frame: each raises the time scale by twice the frame time
// it finds, so the ramp speeds up as time does.
engine::Sequence Action_Bullet::RampStep() {
    co_await engine::wait(kRampWait);
    if (init) co_return;
    float scale = Time::timeScale();
    if (scale < kFlightScale) {
        scale += 2 * Time::deltaTime();
        Time::setTimeScale(scale);
    }
    if (scale >= kFlightScale) {
        Time::setTimeScale(kFlightScale);
        init = true;
    }
}

// --- reflection --------------------------------------------------------------------------------

void Action_Bullet::reflect(engine::Members& m) {
    m.field("mainCamera", mainCamera);
    m.field("headShot", headShot);
    m.field("effectCam", effectCam);
    m.field("Camera", Camera);
    m.field("Canvas", Canvas);
    m.field("touchUi", touchUi);
    m.field("speed", speed);
    m.field("targetParent", targetParent);
    m.field("target", target);
    m.field("impactEffect", impactEffect);
    m.field("bloodeffect", bloodeffect);
    m.field("bulletCamera", bulletCamera);
    m.field("bulletMesh", bulletMesh);
    m.field("deadBody", deadBody);
    m.field("slowMo", slowMo);
    m.field("deathTime", deathTime);
    m.field("distance", distance);
    m.field("once", once);
    m.field("hole", hole);
    m.field("bulletStop", bulletStop);
    m.field("lul", lul);
    m.field("camRandom", camRandom);
    m.field("collided", collided);
    m.field("bulletHole", bulletHole);
    m.field("handBrake", handBrake);
    m.field("woodImpact", woodImpact);
    m.field("bulletBack", bulletBack);
    m.field("trailColor", trailColor);
    m.field("orange", orange);
    m.field("blue", blue);
    m.field("red", red);
    m.field("tOrange", tOrange);
    m.field("tblue", tblue);
    m.field("tRed", tRed);
    m.field("rando", rando);
    m.field("travelingSound", travelingSound);
    m.field("init", init);
    m.field("thisCol", thisCol);
    m.field("noScopePanel", noScopePanel);
    m.field("onceee", onceee);
    m.field("dfauq", dfauq);
    m.op("ChangingBulletColor", [this] { ChangingBulletColor(); });
    m.op("SastaCollision", [this] { SastaCollision(); });
}

}  // namespace game
