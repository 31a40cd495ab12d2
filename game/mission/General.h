#pragma once
#include "engine/scene/Component.h"

namespace game {

class General : public engine::Component {
    SNIPER_COMPONENT(General)

    // --- shared flags (start values; resetSharedFlags restores them) ---
    static inline bool nextBool = false;        // open the mission-select page instead of the main page
    static inline bool complete = false;        // mission objective met
    static inline bool fail = false;            // mission failed
    static inline bool damageOff = false;       // enemy fire must not start again
    static inline bool allowGameStart = false;  // the intro is over and the characters may move
};

}  // namespace game
