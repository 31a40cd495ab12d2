#pragma once
#include "engine/scene/Component.h"

namespace game {

class WeaponSelection : public engine::Component {
    SNIPER_COMPONENT(WeaponSelection)

    // --- shared flags (start values; resetSharedFlags restores them) ---
    static inline int selectedGun = 0;  // gun id shown for purchase
};

}  // namespace game
