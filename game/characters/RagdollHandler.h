#pragma once
// On a dead-body template: the blood pool is laid flat and left in the
// world (no longer moving with the body), and 3 s (game time) later it shows
// at `bloodPoint`, wherever the body has come to lie.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/time/Sequence.h"

namespace game {

class RagdollHandler : public engine::Component {
    SNIPER_COMPONENT(RagdollHandler)
public:
    static constexpr float kDelay = 3;       // scaled seconds before the pool shows
    engine::Ref<engine::Object> blood;       // the pool, inactive until shown
    engine::Ref<engine::Object> bloodPoint;  // a point on the body that places the pool

    void start() override;
    void reflect(engine::Members& m) override;

    engine::Sequence ShowBlood();
};

}  // namespace game
