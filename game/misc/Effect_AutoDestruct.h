#pragma once
// An effect that removes itself 0.75 s (game time) after its first physics step.
#include "engine/scene/Component.h"

namespace game {

class Effect_AutoDestruct : public engine::Component {
    SNIPER_COMPONENT(Effect_AutoDestruct)
public:
    static constexpr float kLifetime = 0.75f;  // seconds of scaled time
    unsigned ticks() const override { return kPhysicsStep; }
    // Asks again every step; the scene keeps the earliest request.
    void fixedUpdate() override;
};

}  // namespace game
