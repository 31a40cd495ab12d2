#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace game {

class Raycasting : public engine::Component {
    SNIPER_COMPONENT(Raycasting)

    // --- shared flags (start values; resetSharedFlags restores them) ---
    static inline bool shoot = false;                        // the last shot needs the bullet camera
    static inline engine::Vec3 target{0};                    // hit point of the last shot, world space
    static inline bool bodyShot = false;                     // the last shot hit a body collider
    static inline engine::Ref<engine::Object> targetparent;  // the person the last shot hit (empty: none)
    static inline bool headShot = false;                     // a head shot was made
    static inline int numberOfTargets = 0;  // targets left; at most 1 means single-target mode
};

}  // namespace game
