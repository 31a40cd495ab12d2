#pragma once
// A loading spinner: turns by -10 degrees about its own z axis every frame
// (so it spins faster at higher frame rates).
#include "engine/scene/Component.h"

namespace game {

class RotateLoading : public engine::Component {
    SNIPER_COMPONENT(RotateLoading)
public:
    static constexpr float kDegreesPerFrame = -10;
    unsigned ticks() const override { return kUpdate; }
    void update() override;
};

}  // namespace game
