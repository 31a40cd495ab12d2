#pragma once
// An effect that removes itself 1.25 s (game time) after its first frame.
#include "engine/scene/Component.h"

namespace game {

class AutoDestroy : public engine::Component {
    SNIPER_COMPONENT(AutoDestroy)
public:
    static constexpr float kLifetime = 1.25f;  // seconds of scaled time
    unsigned ticks() const override { return kUpdate; }
    // Asks again every frame; the scene keeps the earliest request.
    void update() override;
};

}  // namespace game
