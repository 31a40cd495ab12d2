#pragma once
#include "engine/scene/Component.h"

namespace game {

class KillShotBullet : public engine::Component {
    SNIPER_COMPONENT(KillShotBullet)

    // --- shared flags (start values; resetSharedFlags restores them) ---
    static inline bool headShot = false;  // the kill shot hit a head
};

}  // namespace game
