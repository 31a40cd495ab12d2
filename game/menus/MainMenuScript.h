#pragma once
#include "engine/scene/Component.h"

namespace game {

class MainMenuScript : public engine::Component {
    SNIPER_COMPONENT(MainMenuScript)

    // --- shared flags (start values; resetSharedFlags restores them) ---
    static inline int leveltoload = 0;  // destination of the next pass through the loading scene: 0 start screen, 1 mission, 2 main menu
    static inline int qualityLevel = 0;  // graphics quality 1 low, 2 medium, 3 high
    static inline float sensitivity = 0;  // aim sensitivity
    static inline bool connectionStatus = false;  // online at the last probe
    static inline bool res = false;  // the screen resolution was lowered once in this process
};

}  // namespace game
