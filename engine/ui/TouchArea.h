#pragma once
// A named on-screen touch area ("cam" to look around in a mission, "rot" to
// turn the rifle in the showroom). A drag that starts inside its rectangle
// reports the pointer's movement as the area's "Horizontal" and "Vertical"
// axes for as long as the finger or mouse button stays down, wherever it goes.
// Needs a RectTransform on the same object; the window feeds it.
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class TouchArea : public Component {
    SNIPER_COMPONENT(TouchArea)
    std::string areaName;   // the name the game reads the axes by
    float sensitivity = 1;  // multiplies the axes; the game sets it from the player's choice

    // Axis units per reference pixel of drag (a drag across the 1280-wide
    // canvas turns 128 units, degrees-like for the look controls).
    static constexpr float kUnitsPerPixel = 0.1f;

    // Axes for a drag of `deltaPx` reference pixels (y down): x is
    // "Horizontal" (right positive), y is "Vertical" (up positive).
    Vec2 axesForDrag(Vec2 deltaPx) const {
        return Vec2(deltaPx.x, -deltaPx.y) * (kUnitsPerPixel * sensitivity);
    }
    void reflect(Members& m) override {
        m.field("areaName", areaName);
        m.field("sensitivity", sensitivity);
    }
};

}  // namespace engine
