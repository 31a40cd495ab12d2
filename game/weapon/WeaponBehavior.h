#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace game {

class WeaponBehavior : public engine::Component {
    SNIPER_COMPONENT(WeaponBehavior)

    // --- shared flags (start values; resetSharedFlags restores them) ---
    static inline bool lastBullet = false;            // the kill shot of the rifle front end was fired
    static inline engine::Vec3 target{0};             // the last hit: aim target, world space
    static inline engine::Vec3 hitPoint{0};           // the last hit: contact point, world space
    static inline engine::Ref<engine::Object> enemy;  // the person the last hit struck (empty: none)
};

}  // namespace game
