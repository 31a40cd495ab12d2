#pragma once
// A pooled grenade: its fuse starts when it is enabled; when the fuse has
// burnt down it goes off (a short-lived flag for effects) and back to its pool.
#include "engine/scene/Component.h"

namespace kit {

class GrenadeProjectile : public engine::Component {
    SNIPER_COMPONENT(GrenadeProjectile)
public:
    float fuseTime = 2;  // seconds from the throw (the thrower shortens it for a long hold)
    bool exploded = false;
    int explosions = 0;  // times it has gone off

    unsigned ticks() const override { return kUpdate; }
    void onEnable() override;
    void update() override;
    void reflect(engine::Members& m) override;

private:
    float burnt_ = 0;
};

}  // namespace kit
