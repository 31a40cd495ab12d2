#pragma once
#include "engine/scene/Component.h"

namespace game {

class Loading : public engine::Component {
    SNIPER_COMPONENT(Loading)

    // --- shared flags (start values; resetSharedFlags restores them) ---
    static inline bool onceLevel =
        false;  // this process wrote the first-run defaults: every destination but 2 opens the mission
    static inline bool once = true;  // the next pass through the loading scene opens the main menu
};

}  // namespace game
