#pragma once
// The effects emitter: bullet tracers. A tracer is a short bright line that
// starts `dist` metres ahead of its origin (so it leaves the muzzle, not the
// eye), runs along the shot and is gone after `tracerLife` seconds. Lines are
// reused round robin.
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace kit {

class EffectsEmitter : public engine::Component {
    SNIPER_COMPONENT(EffectsEmitter)
public:
    float tracerLength = 6;    // metres of line
    float tracerLife = 0.05f;  // seconds on screen
    int maxTracers = 8;        // lines alive at once
    int tracersEmitted = 0;    // every tracer so far
    bool underWater = false;   // the view is under water (tracers start at the swim distance)

    // A tracer along `direction` from `position`; `dist` is where it starts in
    // air, `swimDist` under water. Player shots only: the flag is kept for
    // tracers of others, which do not exist here.
    void BulletTracers(engine::Vec3 direction, engine::Vec3 position, float dist, float swimDist,
                       bool isPlayer);

    unsigned ticks() const override { return kUpdate; }
    void update() override;
    void reflect(engine::Members& m) override;

private:
    struct Live {
        engine::Ref<engine::Object> line;
        float timeLeft = 0;
    };
    std::vector<Live> lines_;
    int next_ = 0;
};

}  // namespace kit
