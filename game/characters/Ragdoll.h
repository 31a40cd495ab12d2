#pragma once
// On a dead-body template: 1.5 s (game time) after the body appears, its
// blood pool shows under it. The pool takes the height and side position of
// `bloodPoint` (a point on the body) and the depth (z) of the body's root.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/time/Sequence.h"

namespace game {

class Ragdoll : public engine::Component {
    SNIPER_COMPONENT(Ragdoll)
public:
    static constexpr float kDelay = 1.5f;    // scaled seconds before the pool shows
    static constexpr float kDrop = 0.2f;     // metres the pool sits below bloodPoint
    engine::Ref<engine::Object> blood;       // the pool, inactive until shown
    engine::Ref<engine::Object> bloodPoint;  // a point on the body that places the pool

    void start() override;
    void reflect(engine::Members& m) override;

    engine::Sequence ShowBlood();
};

}  // namespace game
