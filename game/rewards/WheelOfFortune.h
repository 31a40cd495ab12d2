#pragma once
#include "engine/scene/Component.h"

namespace game {

class WheelOfFortune : public engine::Component {
    SNIPER_COMPONENT(WheelOfFortune)

    // --- shared flags (start values; resetSharedFlags restores them) ---
    static inline bool LetsSpin = false;  // a free spin is available
};

}  // namespace game
