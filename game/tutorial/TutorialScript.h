#pragma once
#include "engine/scene/Component.h"

namespace game {

class TutorialScript : public engine::Component {
    SNIPER_COMPONENT(TutorialScript)

    // --- shared flags (start values; resetSharedFlags restores them) ---
    static inline int aimed = 0;  // tutorial aim step state
};

}  // namespace game
