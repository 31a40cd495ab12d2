#pragma once
// Spins a display object of the showroom by half a degree about its z axis
// every physics step.
#include "engine/scene/Component.h"

namespace game {

class rotatinGuns : public engine::Component {
    SNIPER_COMPONENT(rotatinGuns)

public:
    unsigned ticks() const override { return kPhysicsStep; }
    void fixedUpdate() override;
};

}  // namespace game
