#pragma once
// The face of the reward wheel: keeps each sector's picture on the rim at
// its angle as the wheel turns. Widgets are placed by their layout offsets,
// so the rim positions are worked out here from the wheel's z angle; the
// pictures' own turn follows the wheel by parenting.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class WheelFace : public engine::Component {
    SNIPER_COMPONENT(WheelFace)

public:
    float radius = 160;                               // layout pixels from the hub to a picture's centre
    std::vector<engine::Ref<engine::Object>> slices;  // one picture a sector, children of the wheel
    std::vector<float> middles;                       // each sector's middle angle, degrees
    std::vector<float> radii;  // a picture's own distance from the hub where it has one (a narrow wedge's)

    unsigned ticks() const override { return kLateUpdate; }
    void start() override { lateUpdate(); }
    void lateUpdate() override;
    void reflect(engine::Members& m) override;
};

}  // namespace game
