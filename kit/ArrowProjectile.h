#pragma once
// A pooled arrow (or thrown blade): flies on its rigid body, sticks where it
// hits and goes back to its pool after `stickTime` seconds. A longer pull adds
// damage (`damageAdd`) and speed (`velFactor`); it stays invisible for
// `visibleDelay` seconds so that it does not flash across the near view.
#include "engine/physics/Physics.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace kit {

class ArrowProjectile : public engine::Component {
    SNIPER_COMPONENT(ArrowProjectile)
public:
    float damage = 50;
    float damageAdd = 0;      // this flight's bonus damage
    float damageAddAmt = 50;  // bonus at a full pull
    float velFactor = 0;      // pull strength 0 .. 1
    int poolIndex = 0;
    float visibleDelay = 0;  // seconds before it is shown
    float stickTime = 10;    // seconds it stays stuck
    bool stuck = false;
    bool visible = true;

    void InitializeProjectile();
    void onCollisionEnter(const engine::Collision& c) override;
    void reflect(engine::Members& m) override;

private:
    engine::Sequence showLater();
    engine::Sequence returnToPool();
};

}  // namespace kit
