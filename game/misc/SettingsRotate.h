#pragma once
// The settings icon's slow turn: 1 degree about its own z axis every physics step.
#include "engine/scene/Component.h"

namespace game {

class SettingsRotate : public engine::Component {
    SNIPER_COMPONENT(SettingsRotate)
public:
    static constexpr float kDegreesPerStep = 1;
    unsigned ticks() const override { return kPhysicsStep; }
    void fixedUpdate() override;
};

}  // namespace game
