#pragma once
#include "engine/scene/Component.h"

namespace game {

class WeaponSelectionCameraRotate : public engine::Component {
    SNIPER_COMPONENT(WeaponSelectionCameraRotate)

    // --- shared flags (start values; resetSharedFlags restores them) ---
    static inline bool inspectBool = false;  // inspect rotation on
};

}  // namespace game
