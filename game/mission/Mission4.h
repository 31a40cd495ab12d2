#pragma once
#include "engine/scene/Component.h"

namespace game {

class Mission4 : public engine::Component {
    SNIPER_COMPONENT(Mission4)

    // --- shared flags (start values; resetSharedFlags restores them) ---
    static inline bool explode = false;   // the bomb went off
    static inline bool chutiyap = false;  // the mission-4 or mission-11 target starts to run
};

}  // namespace game
