#pragma once
#include "engine/scene/Component.h"

namespace game {

class TutorialController : public engine::Component {
    SNIPER_COMPONENT(TutorialController)

    // --- shared flags (start values; resetSharedFlags restores them) ---
    // Tutorial steps wanted (get*) and done (*Detected).
    static inline bool getEnemy = false;
    static inline bool getAim = false;
    static inline bool getFire = false;
    static inline bool enemyDetected = false;
    static inline bool aimDetected = false;
    static inline bool fireDetected = false;
};

}  // namespace game
