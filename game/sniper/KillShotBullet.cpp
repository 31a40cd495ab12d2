/*
 * Flies a bullet to a marker in slowed time and ends the flight on contact with a person. On start
 * it finds its scene objects by tag, hides the HUD and pins the marker to the enemy; each update
 * then moves it closer and sets the time scale. A hit disables the component, and two chained
 * sequences push the body and restore time. WeaponBehavior's static hit point and enemy must be
 * set before start runs.
 */
#include "game/sniper/KillShotBullet.h"

#include "engine/physics/Physics.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "game/characters/CharacterGenericHandler.h"
#include "game/weapon/WeaponBehavior.h"
#include "kit/ScreenMarker.h"

namespace game {

using engine::Time;
using engine::Vec3;

void KillShotBullet::start() {
    mainCameraObject = scene().findWithTag("MainCamera");
    weaponCameraObject = scene().findWithTag("ecam");
    // With either tagged object missing, neither camera's field of view is changed.
    if (mainCameraObject && weaponCameraObject) {
        mainCamera = mainCameraObject->get<engine::Camera>();
        weaponCamera = weaponCameraObject->get<engine::Camera>();
        if (mainCamera) mainCamera->fieldOfView = 1;
        if (weaponCamera) weaponCamera->fieldOfView = 1;
    }
    if (testSource && shotSound) testSource->playOneShot(shotSound);
    if (auto* c = scene().findWithTag("canvas")) mainCanvas = c->get<engine::Canvas>();
    if (mainCanvas) mainCanvas->setEnabled(false);
    if (auto* s = scene().findWithTag("s")) thisSound = s->get<engine::AudioSource>();
    zoomOut = false;
    speed = kStartSpeed;
    Time::setTimeScale(0.002f);
    target = scene().findWithTag("target");
    if (target) {
        target->transform().setPosition(WeaponBehavior::hitPoint);
        // From here the marker moves with the enemy, so the bullet homes on a moving body.
        if (WeaponBehavior::enemy) target->transform().setParent(&WeaponBehavior::enemy->transform());
    }
    once = false;
    hideMarkerOfEnemy();
}

// The person's on-screen marker goes off for the flight: the kit's marker, or
// the game's own person marker found by its class name.
void KillShotBullet::hideMarkerOfEnemy() {
    // Climbs from the enemy to the root and stops at the first marker found; without an enemy the
    // loop does not run.
    for (engine::Transform* t = WeaponBehavior::enemy ? &WeaponBehavior::enemy->transform() : nullptr; t;
         t = t->parent()) {
        engine::Component* marker = t->object().get<kit::ScreenMarker>();
        if (!marker) marker = t->object().getByClass("ArrowManager");
        if (marker) {
            marker->setEnabled(false);
            return;
        }
    }
}

void KillShotBullet::update() {
    if (!target || !bulletObj) return;
    distance = glm::distance(transform().position(), target->transform().position());
    // The range is tested on the first flight frame only: a shot starting 31 units away does not
    // set the switch later.
    if (onceAnim) {
        onceAnim = false;
        if (distance <= 30 && bulletCamera) bulletCamera->setBool("switch", true);
    }
    // The step is per frame. At 60 frames a second, scale 0.008 adds about 0.0167 * 0.008 * 13 =
    // 0.0017 units to it each frame; within 1 unit it is replaced by about 0.0167 * 0.006 * 50 =
    // 0.005.
    if (distance > 1) {
        Time::setTimeScale(0.008f);
        speed += Time::deltaTime() * 13;
    } else {
        Time::setTimeScale(0.006f);
        speed = Time::deltaTime() * 50;
    }
    transform().setPosition(
        engine::moveTowards(transform().position(), target->transform().position(), speed));
    bulletObj->transform().rotate(Vec3(0, 0, 5));
}

void KillShotBullet::onCollisionEnter(const engine::Collision& c) {
    if (mainCanvas) mainCanvas->setEnabled(true);
    if (!c.other) return;
    const std::string& tag = c.other->tag;
    // Other contacts bring the HUD back but leave the bullet flying.
    if (tag != "head" && tag != "body") return;
    if (bulletObj) bulletObj->setActive(false);
    if (tag == "head") headShot = true;
    if (hurtSound && thisSound) thisSound->playOneShot(hurtSound);
    if (auto* person = c.other->getInParent<CharacterGenericHandler>()) person->dead = true;
    if (target) target->transform().setParent(nullptr);
    if (cameraBullet)
        if (auto* a = cameraBullet->get<engine::Animator>()) a->setEnabled(false);
    if (auto* box = object().get<engine::BoxCollider>()) box->setEnabled(false);
    if (auto* rb = object().get<engine::Rigidbody>()) rb->setKinematic(true);
    // Update rewrites the time scale on every flight frame, so it must stop for the 1 below to
    // last.
    setEnabled(false);
    Time::setTimeScale(1);
    startSequence("waitRagdoll", waitRagdoll(c.other));
    capsuleAllow = true;
}

engine::Sequence KillShotBullet::waitRagdoll(engine::Ref<engine::Object> other) {
    co_await engine::wait(0.2f);
    // The flag is consumed here; if it is not set after the wait, there is no push and no second
    // slowdown.
    if (!CharacterGenericHandler::ragDollActivated) co_return;
    CharacterGenericHandler::ragDollActivated = false;
    if (other)
        if (auto* rb = other->get<engine::Rigidbody>())
            rb->addForce(transform().forward() * 7000.f, engine::ForceMode::Force);
    Time::setTimeScale(0.06f);
    startSequence("waitTimeScale", waitTimeScale());
}

engine::Sequence KillShotBullet::waitTimeScale() {
    // At scale 0.06 this wait lasts about 0.1 / 0.06 = 1.7 real seconds.
    co_await engine::wait(0.1f);
    if (cameraBullet) {
        if (auto* cam = cameraBullet->get<engine::Camera>()) cam->fieldOfView = 80;
        cameraBullet->transform().translate(Vec3(0, 0, -1));
    }
    Time::setTimeScale(1);
}

void KillShotBullet::reflect(engine::Members& m) {
    m.field("testSource", testSource);
    m.field("mainCanvas", mainCanvas);
    m.field("speed", speed);
    m.field("bulletObj", bulletObj);
    m.field("thisSound", thisSound);
    m.field("target", target);
    m.field("bloodEffect", bloodEffect);
    m.field("distance", distance);
    m.field("bulletCamera", bulletCamera);
    m.field("once", once);
    m.field("mainCameraObject", mainCameraObject);
    m.field("weaponCameraObject", weaponCameraObject);
    m.field("mainCamera", mainCamera);
    m.field("weaponCamera", weaponCamera);
    m.field("onceAnim", onceAnim);
    m.field("cameraBullet", cameraBullet);
    m.field("bodies", bodies);
}

}  // namespace game
