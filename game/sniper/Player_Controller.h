#pragma once
#include "engine/scene/Component.h"

namespace game {

class Player_Controller : public engine::Component {
    SNIPER_COMPONENT(Player_Controller)

    // --- shared flags (start values; resetSharedFlags restores them) ---
    static inline bool shootNow = false;  // a shot is pending for the aim ray
    static inline bool chaosNow = false;  // the alarm has been raised
    static inline int detected = 0;       // bullet-camera state 0, 1 or 2
};

}  // namespace game
