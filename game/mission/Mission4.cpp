/*
 * Watches the carrier each frame and, on his arrival, starts one of two timed sequences, picked by
 * the mission's arrival rule. RunAway raises a shared flag after its wait; Detonate runs a fuse
 * that fuseLeft reports meanwhile, and ends in explodeNow.
 */
#include "game/mission/Mission4.h"

#include "engine/prefs/Prefs.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "game/mission/General.h"
#include "game/mission/MissionRules.h"
#include "game/mission/PathFollowerLink.h"

namespace game {

void Mission4::start() {
    chutiyap = false;
}

void Mission4::update() {
    // carrierArrived() is false for an unset carrier, so it must be tested before character->dead.
    // The once latch keeps a second sequence from starting.
    if (once || !carrierArrived() || character->dead) return;
    once = true;
    const MissionRules* r = missionRules(engine::Prefs::getInt("currentmission"));
    if (r && r->arrival == ArrivalRule::BombCarrier)
        startSequence("RunAway", RunAway());
    else
        startSequence("Detonate", Detonate());
}

// The carrier's controller switches his path follower off when he arrives.
// A carrier without a follower never walks, so he never arrives.
bool Mission4::carrierArrived() const {
    if (!character) return false;
    auto* mover = pathfollower::of(character->object());
    return mover && !mover->enabled();
}

engine::Sequence Mission4::RunAway() {
    co_await engine::wait(kRunDelay);
    chutiyap = true;
}

engine::Sequence Mission4::Detonate() {
    fuseEndsAt = engine::Time::time() + kFuse;
    co_await engine::wait(kFuse);
    fuseEndsAt = -1;
    // Asked again because he may have died during the wait.
    if (character && !character->dead) explodeNow();
}

// A fuse started at 20 s ends at 25, so at 23 s this gives 2.
float Mission4::fuseLeft() const {
    if (fuseEndsAt < 0 || !character || character->dead || explode) return -1;
    return static_cast<float>(fuseEndsAt - engine::Time::time());
}

// A mission already won stays won, though the explosion still plays.
void Mission4::explodeNow() {
    MissionOutcome::lose(FailReason::BombExploded);
    character->dead = true;
    explode = true;
    if (crate) scene().destroy(crate.get());
    scene().instantiate(explosion, transform().position(), transform().rotation());
}

void Mission4::reflect(engine::Members& m) {
    m.field("explosion", explosion);
    m.field("character", character);
    m.field("crate", crate);
    m.field("once", once);
}

}  // namespace game
