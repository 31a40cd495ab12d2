#pragma once
#include "engine/scene/Component.h"

namespace game {

class ScopeFireControls : public engine::Component {
    SNIPER_COMPONENT(ScopeFireControls)

    // --- shared flags (start values; resetSharedFlags restores them) ---
    static inline bool shoot = false;    // fire control held
    static inline bool zooming = false;  // scope control held
};

}  // namespace game
