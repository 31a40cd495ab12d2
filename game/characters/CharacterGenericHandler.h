#pragma once
#include "engine/scene/Component.h"

namespace game {

class CharacterGenericHandler : public engine::Component {
    SNIPER_COMPONENT(CharacterGenericHandler)

    // --- shared flags (start values; resetSharedFlags restores them) ---
    static inline bool ragDollActivated = false;  // a ragdoll has just been released
};

}  // namespace game
