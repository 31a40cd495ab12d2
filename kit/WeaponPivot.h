#pragma once
// The weapon pivot: the point the weapons hang from. Animations of the pivot
// offset the weapon's angles (Y) and roll (Z); dead-zone zooming keeps the
// weapon off the view's centre while zoomed.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace kit {

class WeaponPivot : public engine::Component {
    SNIPER_COMPONENT(WeaponPivot)
public:
    engine::Vec3 animOffsetTarget{0};  // degrees added to the weapon's angles (Y) and roll (Z)
    bool deadzoneZooming = false;

    void reflect(engine::Members& m) override;
};

}  // namespace kit
