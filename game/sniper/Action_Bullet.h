#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace game {

class Action_Bullet : public engine::Component {
    SNIPER_COMPONENT(Action_Bullet)

    // --- shared flags (start values; resetSharedFlags restores them) ---
    static inline int collisions = 0;                     // bullet-camera flight state
    static inline bool lunMera = false;                   // bullet-camera flight state
    static inline bool trueHit = false;                   // the bullet reached its victim
    static inline engine::Ref<engine::Object> hitVictim;  // the person the bullet hit (empty: none)
};

}  // namespace game
