#pragma once
// A short-lived effect that fades and then removes its object: the shot's
// trace through the air, a puff, a mark on a wall. Every sprite and line
// renderer on the object loses its alpha over the last `fade` seconds of
// `lifetime` (real seconds, so a trace does not hang in the air while the
// bullet camera slows the game down).
#include "engine/scene/Component.h"

namespace game {

class FadeOut : public engine::Component {
    SNIPER_COMPONENT(FadeOut)
public:
    float lifetime = 1;  // real seconds from the first frame to removal
    float fade = 1;      // the last seconds of it, alpha going to 0

    unsigned ticks() const override { return kUpdate; }
    void update() override;
    void reflect(engine::Members& m) override;

private:
    float age_ = 0;
    float startAlpha_ = -1;  // taken from the first renderer in the first frame
};

}  // namespace game
