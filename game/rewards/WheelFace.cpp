#include "game/rewards/WheelFace.h"

#include <cmath>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "engine/ui/Widgets.h"

namespace game {

// A sector sits under the pointer (straight up) when the wheel's angle equals
// its middle; a positive angle turns counter-clockwise on screen, y down.
void WheelFace::lateUpdate() {
    float wheel = transform().localEulerAngles().z;
    for (size_t i = 0; i < slices.size() && i < middles.size(); ++i) {
        auto* rt = slices[i] ? slices[i]->get<engine::RectTransform>() : nullptr;
        if (!rt) continue;
        float phi = (wheel - middles[i]) * engine::kDeg2Rad;
        float r = i < radii.size() && radii[i] > 0 ? radii[i] : radius;
        rt->offset = {-r * std::sin(phi), -r * std::cos(phi)};
    }
}

void WheelFace::reflect(engine::Members& m) {
    m.field("radius", radius);
    m.field("slices", slices);
}

}  // namespace game
