#include "game/characters/CharacterGenericHandler.h"

#include <algorithm>
#include <limits>

#include <glm/geometric.hpp>

#include "engine/core/Random.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Visuals.h"
#include "engine/time/Time.h"
#include "game/characters/ArrowManager.h"
#include "game/characters/BezierMover.h"
#include "game/characters/RagDollActivator.h"
#include "game/mission/General.h"
#include "game/mission/Mission4.h"
#include "game/mission/MissionRules.h"
#include "game/sniper/Player_Controller.h"
#include "game/sniper/Raycasting.h"
#include "game/weapon/WeaponBehavior.h"

namespace game {

// --- lifecycle ---------------------------------------------------------------------------------

void CharacterGenericHandler::start() {
    ragDollDie = object().get<RagDollActivator>();
    thisMover = object().get<BezierMover>();
    thisAnimation = object().get<engine::Animation>();
    thisArrowManager = object().get<ArrowManager>();
    if (thisArrowManager) thisArrowManager->setEnabled(false);
    once = false;
    dead = false;
    health = kStartHealth;
    bodies.clear();
    for (engine::Rigidbody* rb : object().getAllInChildren<engine::Rigidbody>(true)) bodies.emplace_back(rb);
}

void CharacterGenericHandler::update() {
    showMarkerAtMissionStart();
    hideMarkerForLastBullet();
    hideMarkerOnPause();
    if (destination) {
        measureDistance();
        MovementBehaviour();
    }
    CharacterClassesBehaviour();
    if (dead && !once) carryOutDeath();
    if (health <= 0) dead = true;  // a death by damage is carried out in the next frame
}

// --- the frame's steps -----------------------------------------------------------------------

// Markers appear when the mission starts, once per person.
void CharacterGenericHandler::showMarkerAtMissionStart() {
    if (!General::allowGameStart || !onceAllow) return;
    onceAllow = false;
    if (thisArrowManager) thisArrowManager->setEnabled(true);
}

void CharacterGenericHandler::hideMarkerForLastBullet() {
    if (!WeaponBehavior::lastBullet || !onceChecker) return;
    onceChecker = false;
    if (thisArrowManager) thisArrowManager->setEnabled(false);
}

// A pause hides the marker for good: only the mission start shows it.
void CharacterGenericHandler::hideMarkerOnPause() {
    if (engine::Time::timeScale() == 0 && thisArrowManager) thisArrowManager->setEnabled(false);
}

void CharacterGenericHandler::measureDistance() {
    engine::Object* to = destination2 ? destination2.get() : destination.get();
    distance = glm::distance(transform().position(), to->transform().position());
}

// --- arrival rules -------------------------------------------------------------------------------

float CharacterGenericHandler::arrivalRadius(int mission, int characterClass,
                                             const std::string& soldierType) {
    return arrivalRadiusFor(mission, characterClass, soldierType == "runner");
}

// What happens when the person reaches its destination, by the mission's
// arrival rule. "Stop" switches the path follower off; failing loses the
// mission (for the reason the mission's row gives).
void CharacterGenericHandler::MovementBehaviour() {
    const int mission = engine::Prefs::getInt("currentmission");
    const MissionRules* rules = missionRules(mission);
    if (!rules) return;
    const float radius = arrivalRadius(mission, characterClass, soldierType);
    if (rules->alarmFromStart) Player_Controller::chaosNow = true;
    switch (rules->arrival) {
        case ArrivalRule::None:
            break;
        case ArrivalRule::StopAndFail:
            if (arrived(radius)) {
                stopMover();
                fail();
            }
            break;
        case ArrivalRule::HaltAndFail:
            if (arrived(radius)) {
                if (thisAnimation) thisAnimation->stop();
                stopMover();
                fail();
            }
            break;
        case ArrivalRule::FadeToRifleIdleAndFail:
            if (arrived(radius)) {
                crossFade("rifleidle", kArrivalFade);
                stopMover();
                fail();
            }
            break;
        case ArrivalRule::FadeToIdleAndFail:
            if (arrived(radius)) {
                crossFade("idle", kArrivalFade);
                stopMover();
                fail();
            }
            break;
        case ArrivalRule::FailWalkingOn:
            if (arrived(radius)) fail();  // the path follower walks on
            break;
        case ArrivalRule::StopAndShoot:
        case ArrivalRule::RunnersStopAndShoot:  // the radius is 0 for everyone else
            if (arrived(radius)) {
                stopMover();
                releventState = "shoot";
            }
            break;
        case ArrivalRule::RiflemenShootOthersFail:
            if (arrived(radius)) {
                if (characterClass == 2) {
                    stopMover();
                    releventState = "shoot";
                } else if (characterClass == 1) {
                    releventState = "idle";
                    stopMover();
                    fail();
                }
            }
            break;
        case ArrivalRule::StopOthersShootPeopleFail:
            if (arrived(radius)) {
                stopMover();
                if (characterClass == 1)
                    fail();
                else
                    releventState = "shoot";
            }
            break;
        case ArrivalRule::BombCarrier:
            bombMissionRules(radius);
            break;
    }
}

float CharacterGenericHandler::secondsToLosingArrival() const {
    constexpr float kNever = std::numeric_limits<float>::infinity();
    if (!enabled() || !destination || dead || health <= 0) return kNever;
    if (!thisMover || !thisMover->enabled() || thisMover->speed <= 0) return kNever;
    const int mission = engine::Prefs::getInt("currentmission");
    const MissionRules* rules = missionRules(mission);
    if (!rules) return kNever;
    // The bomb carrier's arrival loses only once he runs for the getaway point.
    const bool loses = rules->arrival == ArrivalRule::BombCarrier ? Mission4::chutiyap
                                                                  : arrivalLoses(mission, characterClass);
    const float radius = arrivalRadius(mission, characterClass, soldierType);
    if (!loses || radius <= 0) return kNever;
    return std::max(0.f, distance - radius) / thisMover->speed;
}

// The bomb carrier: at the bomb he stops and works, then heads for the "wtf"
// point; once the bomb script lets him run, reaching it loses the mission.
void CharacterGenericHandler::bombMissionRules(float radius) {
    if (Mission4::explode && !isSequenceRunning("FailingRoutine"))
        startSequence("FailingRoutine", FailingRoutine());
    if (arrived(radius)) {
        if (thisMover) thisMover->speed = 0;
        stopMover();
        releventState = "work";
        engine::Object* wtf = scene().findWithTag("wtf");
        destination2 = wtf;
        // Started in every frame he stands there; one at a time does the same work.
        if (!isSequenceRunning("DestinationChanging"))
            startSequence("DestinationChanging", DestinationChanging());
    }
    if (Mission4::chutiyap) {
        releventState = "running";
        if (arrived(radius)) fail();
    }
}

// --- state behaviour -----------------------------------------------------------------------------

// Plays the state's clip and moves or stops the person, by class; then the
// alarm sets the state for the next frame. Applied anew every frame.
void CharacterGenericHandler::CharacterClassesBehaviour() {
    const std::string& s = releventState;
    if (characterClass == 1) {
        if (s == "idle") {
            crossFade("Idle");
        } else if (s == "talking") {
            crossFade("talking");
        } else if (s == "running") {
            moveOn(kRunSpeed);
            crossFade("run");
        } else if (s == "walking") {
            moveOn(kWalkSpeed);
            crossFade("walk");
        } else if (s == "work") {
            stopMover();
            crossFade("work");
        } else if (s == "shoot") {
            crossFade("shoot");
            faceMainCamera();
        }
    } else if (characterClass == 2) {
        if (s == "idle") {
            crossFade("rifleidle");
        } else if (s == "talking") {
            crossFade("talking");
        } else if (s == "running") {
            crossFade("riflerun");
            moveOn(kRunSpeed);
        } else if (s == "walking") {
            moveOn(kWalkSpeed);
            crossFade("riflewalk");
        } else if (s == "work") {
            crossFade("work");
        } else if (s == "shoot") {
            startMuzzleFlicker();
            stopMover();
            crossFade("shoot");
            faceLookingDirection();
        }
    }
    if (Player_Controller::chaosNow) alarmReaction();
}

// People flee (in mission 1 they stand and talk); riflemen with a post run to
// it, and those told to stand or without a post open fire.
void CharacterGenericHandler::alarmReaction() {
    if (characterClass == 1) {
        const MissionRules* rules = missionRules(engine::Prefs::getInt("currentmission"));
        releventState = rules && rules->peopleTalkOnAlarm ? "talking" : "running";
    } else if (characterClass == 2) {
        if (destination && soldierType == "runner")
            releventState = "running";
        else if ((soldierType == "stopper" && destination) || !destination)
            releventState = "shoot";
    }
}

// --- death ---------------------------------------------------------------------------------------

void CharacterGenericHandler::carryOutDeath() {
    if (irraleventSounds && deathSound) irraleventSounds->playOneShot(deathSound);
    stopMover();
    releventState.clear();
    if (thisAnimation) thisAnimation->stop();
    if (mainCapsule) mainCapsule->setEnabled(false);
    releaseRagdoll();
    disableParts();
    if (muzzleFlash)
        if (auto* sprite = muzzleFlash->get<engine::SpriteRenderer>()) sprite->setEnabled(false);
    Raycasting::numberOfTargets--;  // every death counts, target or not
    once = true;
    startSequence("waitDead", waitDead());
    startSequence("waitDead2", waitDead2());
}

// The bones fall under physics. The figure's own ragdoll is told as well, so
// its animation no longer poses the limbs and limbs that join later follow.
void CharacterGenericHandler::releaseRagdoll() {
    for (auto& rb : bodies) {
        if (!rb) continue;
        rb->setKinematic(false);
        rb->wakeUp();
    }
    if (auto* figure = object().get<engine::Ragdoll>()) figure->setKinematic(false);
    ragDollActivated = true;
}

// The sequences go on although the per-frame work stops here.
void CharacterGenericHandler::disableParts() {
    if (thisMover) thisMover->setEnabled(false);
    if (thisAnimation) thisAnimation->setEnabled(false);
    setEnabled(false);
    if (thisArrowManager) thisArrowManager->setEnabled(false);
}

// --- pieces the rules are written in -------------------------------------------------------------

void CharacterGenericHandler::stopMover() {
    if (thisMover) thisMover->setEnabled(false);
}

void CharacterGenericHandler::moveOn(float speed) {
    if (!thisMover) return;
    thisMover->setEnabled(true);
    thisMover->speed = speed;
}

void CharacterGenericHandler::fail() {
    const MissionRules* rules = missionRules(engine::Prefs::getInt("currentmission"));
    MissionOutcome::lose(rules ? rules->arrivalLoss : FailReason::TargetEscaped);
}

void CharacterGenericHandler::crossFade(const char* clip, float seconds) {
    if (thisAnimation) thisAnimation->crossFade(clip, seconds);
}

void CharacterGenericHandler::faceMainCamera() {
    if (auto* cam = engine::Camera::main(scene())) faceHorizontally(cam->transform().position());
}

void CharacterGenericHandler::faceLookingDirection() {
    if (lookingDirection) faceHorizontally(lookingDirection->transform().position());
}

// People stay upright: they turn about the vertical only, even toward a
// sniper high on a roof.
void CharacterGenericHandler::faceHorizontally(const engine::Vec3& point) {
    engine::Vec3 to = point - transform().position();
    to.y = 0;
    if (glm::dot(to, to) < 1e-8f) return;
    transform().setRotation(engine::lookRotation(glm::normalize(to)));
}

void CharacterGenericHandler::startMuzzleFlicker() {
    if (!isSequenceRunning("SoldierShooting")) startSequence("SoldierShooting", SoldierShooting());
}

// --- timed sequences -----------------------------------------------------------------------------

// Flickers the muzzle flash until the person's object is deactivated.
engine::Sequence CharacterGenericHandler::SoldierShooting() {
    for (;;) {
        co_await engine::wait(engine::Random::range(kFlashMin, kFlashMax));
        if (muzzleFlash) muzzleFlash->setActive(true);
        co_await engine::wait(engine::Random::range(kFlashMin, kFlashMax));
        if (muzzleFlash) muzzleFlash->setActive(false);
    }
}

engine::Sequence CharacterGenericHandler::FailingRoutine() {
    co_await engine::wait(kFailDelay);
    MissionOutcome::lose(FailReason::BombExploded);
}

engine::Sequence CharacterGenericHandler::DestinationChanging() {
    co_await engine::wait(kDestinationDelay);
    destination = destination2;
}

engine::Sequence CharacterGenericHandler::waitDead() {
    co_await engine::wait(kHideDelay);
    object().setActive(false);
}

engine::Sequence CharacterGenericHandler::waitDead2() {
    co_await engine::wait(kFreezeDelay);
    if (ragDollDie) ragDollDie->setEnabled(true);
}

// --- fields by name ------------------------------------------------------------------------------

void CharacterGenericHandler::reflect(engine::Members& m) {
    m.field("characterClass", characterClass);
    m.field("thisMover", thisMover);
    m.field("thisAnimation", thisAnimation);
    m.field("blood", blood);
    m.field("bloodPoint", bloodPoint);
    m.field("health", health);
    m.field("dead", dead);
    m.field("destination", destination);
    m.field("releventState", releventState);
    m.field("thisRagdoll", thisRagdoll);
    m.field("lookingDirection", lookingDirection);
    m.field("muzzleFlash", muzzleFlash);
    m.field("soldierType", soldierType);
    m.field("distance", distance);
    m.field("once", once);
    m.field("destination2", destination2);
    m.field("gun", gun);
    m.field("irraleventSounds", irraleventSounds);
    m.field("thisArrowManager", thisArrowManager);
    m.field("ragDollDie", ragDollDie);
    m.field("onceChecker", onceChecker);
    m.field("onceAllow", onceAllow);
    m.field("mainCapsule", mainCapsule);
    m.field("bodies", bodies);
}

}  // namespace game
