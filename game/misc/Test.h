#pragma once
// A trial look control: turns the object in world space by the "cam" touch
// area's axes, (x - Vertical, y + Horizontal, 0), as the sniper view does.
#include "engine/scene/Component.h"

namespace game {

class Test : public engine::Component {
    SNIPER_COMPONENT(Test)
public:
    unsigned ticks() const override { return kUpdate; }
    void update() override;
};

}  // namespace game
