#pragma once
#include "engine/scene/Component.h"

namespace game {

class LevelsHandler : public engine::Component {
    SNIPER_COMPONENT(LevelsHandler)

    // --- shared flags (start values; resetSharedFlags restores them) ---
    static inline int levelNumber = 0;  // selected region level
};

}  // namespace game
