#pragma once
// The bomb script. When the carrier has arrived (his path follower is off)
// and is alive: in missions 4 and 11 he starts to run 10 s later; in every
// other mission the bomb goes off 5 s later unless he is dead by then.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/time/Sequence.h"
#include "game/characters/CharacterGenericHandler.h"

namespace game {

class Mission4 : public engine::Component {
    SNIPER_COMPONENT(Mission4)
public:
    static constexpr float kRunDelay = 10;  // seconds after arrival, missions 4 and 11
    static constexpr float kFuse = 5;       // seconds after arrival, other missions

    std::string explosion = "Explosion";             // template of the explosion effect
    engine::Ref<CharacterGenericHandler> character;  // the carrier
    engine::Ref<engine::Object> crate;               // the bomb crate
    bool once = false;                               // the carrier's arrival has been handled
    double fuseEndsAt = -1;                          // game time the running fuse ends at; -1: none

    // Seconds until the bomb goes off; negative while no fuse runs (or its carrier is dead).
    float fuseLeft() const;

    // --- shared flags (start values; resetSharedFlags restores them) ---
    static inline bool explode = false;   // the bomb went off
    static inline bool chutiyap = false;  // the mission-4 or mission-11 target starts to run

    unsigned ticks() const override { return kUpdate; }
    void start() override;
    void update() override;
    void reflect(engine::Members& m) override;

    engine::Sequence RunAway();
    engine::Sequence Detonate();

private:
    bool carrierArrived() const;
    void explodeNow();
};

}  // namespace game
