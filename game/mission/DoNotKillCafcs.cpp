/*
 * Takes one civilian through a per-frame chain: leave if the safe point is reached, otherwise act
 * on currentState while alive, or handle death once. currentState chooses both the clip and the
 * path speed, and the alarm overrides it. The dead flag is only read here; die() turns it into a
 * lost mission and a body.
 */
#include "game/mission/DoNotKillCafcs.h"

#include <glm/geometric.hpp>

#include "engine/scene/Scene.h"
#include "game/mission/General.h"
#include "game/mission/MissionRules.h"
#include "game/mission/PathFollowerLink.h"
#include "game/sniper/Player_Controller.h"

namespace game {

void DoNotKillCafcs::start() {
    thisAnim = object().get<engine::Animation>();
    thisMover = pathfollower::of(object());
}

void DoNotKillCafcs::update() {
    leaveAtSafePoint();
    // Leaving switched the object off, so neither behaviour nor a death is handled after arrival.
    if (!object().activeInHierarchy()) return;
    if (!dead)
        behave();
    else if (!once)
        die();
}

void DoNotKillCafcs::leaveAtSafePoint() {
    if (!destination) return;
    distance = glm::distance(transform().position(), destination->transform().position());
    if (distance <= kSafeDistance) object().setActive(false);
}

void DoNotKillCafcs::behave() {
    if (currentState == "walking") {
        crossFade("walk");
        pathfollower::setSpeed(thisMover.get(), kWalkSpeed);
    } else if (currentState == "running") {
        crossFade("run");
        pathfollower::setSpeed(thisMover.get(), kRunSpeed);
    } else if (currentState == "idle") {
        crossFade("idle");
    }
    // Set after the chain above, so the run clip and the speed of 2 follow in the next frame; a
    // hostage gets up and runs too.
    if (Player_Controller::chaosNow) currentState = "running";
    if (currentState == "hostage") crossFade("kneel");
    if ((currentState == "walking" || currentState == "running") && thisMover) thisMover->setEnabled(true);
}

void DoNotKillCafcs::die() {
    MissionOutcome::lose(FailReason::CivilianShot);
    currentState = "dead";
    if (thisMover) thisMover->setEnabled(false);
    // The body takes over the civilian's position and rotation, so it is made before the civilian
    // is destroyed.
    if (!ralaventRagdoll.empty())
        scene().instantiate(ralaventRagdoll, transform().position(), transform().rotation());
    scene().destroy(&object());
    once = true;
}

void DoNotKillCafcs::crossFade(const char* clip) {
    if (thisAnim) thisAnim->crossFade(clip, kFade);
}

void DoNotKillCafcs::reflect(engine::Members& m) {
    m.field("thisAnim", thisAnim);
    m.field("thisMover", thisMover);
    m.field("dead", dead);
    m.field("currentState", currentState);
    m.field("ralaventRagdoll", ralaventRagdoll);
    m.field("once", once);
    m.field("destination", destination);
    m.field("distance", distance);
}

}  // namespace game
