#pragma once
#include <string>

#include "engine/scene/Component.h"

namespace game {

class CharacterGenericHandler : public engine::Component {
    SNIPER_COMPONENT(CharacterGenericHandler)

    // --- shared flags (start values; resetSharedFlags restores them) ---
    static inline bool ragDollActivated = false;  // a ragdoll has just been released

    // Read by the objective checks and the marker arrow; written by the shots.
    float health = 100;          // hit points; a bullet-camera hit takes 100
    bool dead = false;           // set by a killing shot, or when health reaches 0
    std::string releventState;   // behaviour state ("idle", "walking", "running", ...)
};

}  // namespace game
