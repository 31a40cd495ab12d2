#include "game/sniper/Raycasting.h"

#include "engine/prefs/Prefs.h"
#include "engine/scene/Scene.h"
#include "game/characters/CharacterGenericHandler.h"
#include "game/mission/DoNotKillCafcs.h"
#include "game/mission/MissionRules.h"
#include "game/sniper/Player_Controller.h"
#include "game/tutorial/TutorialScript.h"

namespace game {

namespace {

constexpr int kTutorialMission = 1;
constexpr int kPersonInCrossHair = 3;  // TutorialScript.aimed: an enemy is under the cross-hair

int currentMission() {
    return engine::Prefs::getInt("currentmission");
}

}  // namespace

// Missions without a count (0) send all their shots at people through the bullet camera.
int Raycasting::targetsOf(int mission) {
    const MissionRules* r = missionRules(mission);
    return r ? r->aimTargets : 0;
}

void Raycasting::CharactersCheck() {
    numberOfTargets = targetsOf(currentMission());
}

std::optional<engine::RaycastHit> Raycasting::castAimRay() {
    return scene().system<engine::PhysicsWorld>().raycast(transform().position(), transform().forward(),
                                                          kRange);
}

// --- lifecycle ---------------------------------------------------------------------------------

void Raycasting::start() {
    numberOfTargets = 0;
    instantiationPoint = scene().findWithTag("bp");
    shoot = false;
    bodyShot = false;
    headShot = false;
    CharactersCheck();
}

// The ray's classification; a pending shot is consumed by the first step after it is fired.
void Raycasting::fixedUpdate() {
    hit = castAimRay();
    if (!hit) {
        setDetected(0);
    } else if (hit->object->tag == "body" || hit->object->tag == "head") {
        onPerson(*hit);
    } else if (hit->object->tag == "pedestrian") {
        onCivilian(*hit);
    } else {
        Player_Controller::shootNow = false;  // the shot hit scenery
    }
    raiseAlarmAfterMiss();
}

void Raycasting::update() {
    spawnBullet();
}

// --- the step's classification -----------------------------------------------------------------

void Raycasting::onPerson(const engine::RaycastHit& h) {
    auto* person = h.object->getInParent<CharacterGenericHandler>();
    if (person && person->dead) {
        // A body on the ground is no target: the shot goes into it as into
        // scenery, and neither counts a head shot nor spends the kill shot.
        setDetected(0);
        Player_Controller::shootNow = false;
        return;
    }
    if (currentMission() == kTutorialMission) TutorialScript::aimed = kPersonInCrossHair;
    if (numberOfTargets < 2) {
        // Single-target mode: the bullet camera flies to the hit point and follows the person.
        setDetected(1);
        if (!Player_Controller::shootNow) return;
        shoot = true;
        bodyShot = true;
        temp = target = h.point;
        engine::Transform* parent = h.object->transform().parent();
        targetparent = parent ? &parent->object() : h.object;
        startChaosHandler(kKillShotAlarm);
        Player_Controller::shootNow = false;
        return;
    }
    // Multi-target mode: the person dies at once.
    setDetected(0);
    if (!Player_Controller::shootNow) return;
    headShot = h.object->tag == "head";
    if (person) person->dead = true;
    Player_Controller::shootNow = false;
}

void Raycasting::onCivilian(const engine::RaycastHit& h) {
    setDetected(0);
    if (!Player_Controller::shootNow) return;
    if (auto* civilian = h.object->getInParent<DoNotKillCafcs>()) civilian->dead = true;
    Player_Controller::shootNow = false;
}

// Only a shot into nothing is still pending here: the alarm now, and again shortly.
void Raycasting::raiseAlarmAfterMiss() {
    if (!Player_Controller::shootNow) return;
    Player_Controller::chaosNow = true;
    startChaosHandler(kMissAlarm);
}

void Raycasting::setDetected(int state) {
    if (Player_Controller::detected != 2) Player_Controller::detected = state;
}

void Raycasting::startChaosHandler(float seconds) {
    waitForChaos = seconds;
    startSequence("ChaosHandler", ChaosHandler());
}

// --- the spawn ---------------------------------------------------------------------------------

void Raycasting::spawnBullet() {
    if (!shoot) return;
    engine::Transform& from = instantiationPoint ? instantiationPoint->transform() : transform();
    scene().instantiate(bullet, from.position() - engine::Vec3(0, kSpawnDrop, 0), from.rotation());
    shoot = false;
}

// --- timed sequences ---------------------------------------------------------------------------

engine::Sequence Raycasting::ChaosHandler() {
    const float seconds = waitForChaos;  // taken when the sequence starts
    co_await engine::wait(seconds);
    Player_Controller::chaosNow = true;
}

// --- reflection --------------------------------------------------------------------------------

void Raycasting::reflect(engine::Members& m) {
    m.field("bullet", bullet);
    m.field("instantiationPoint", instantiationPoint);
    m.field("temp", temp);
    m.field("waitForChaos", waitForChaos);
    m.op("CharactersCheck", [this] { CharactersCheck(); });
}

}  // namespace game
