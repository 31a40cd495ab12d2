#pragma once
#include "engine/scene/Component.h"

namespace game {

class RegionSelection : public engine::Component {
    SNIPER_COMPONENT(RegionSelection)

    // --- shared flags (start values; resetSharedFlags restores them) ---
    static inline int selectedMission = 0;  // mission shown in the detail area
};

}  // namespace game
