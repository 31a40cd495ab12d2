#pragma once
// The trail behind the bullet camera's bullet: the line renderer on the same
// object keeps the bullet's last positions, one every `spacing` units.
#include "engine/scene/Component.h"

namespace game {

class BulletTrail : public engine::Component {
    SNIPER_COMPONENT(BulletTrail)
public:
    float spacing = 0.5f;  // world units between two trail points
    int maxPoints = 40;    // the oldest points fall off the end

    unsigned ticks() const override { return kLateUpdate; }
    void lateUpdate() override;
    void reflect(engine::Members& m) override;
};

}  // namespace game
