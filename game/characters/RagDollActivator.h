#pragma once
// Sits on a person next to its controller and, when it starts (the first
// time it is enabled), makes every bone body of the person kinematic: driven
// by the animation, or frozen where the fallen body lies. Enabled from the
// scene's start, the bones follow the animation until the death releases
// them; enabled first by the death sequence, it freezes the fallen body.
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class RagDollActivator : public engine::Component {
    SNIPER_COMPONENT(RagDollActivator)
public:
    std::vector<engine::Ref<engine::Rigidbody>> bodies;  // every body of the person, collected at start

    void start() override;
    void reflect(engine::Members& m) override;
};

}  // namespace game
