#pragma once
// Holds the rectangle of its child "Pointer" (an on-screen pointer sprite).
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Widgets.h"

namespace game {

class Pointer : public engine::Component {
    SNIPER_COMPONENT(Pointer)
public:
    engine::Vec3 targetPosition{0};                  // not read
    engine::Ref<engine::RectTransform> pointerRect;  // the child "Pointer"'s rectangle

    void awake() override;
    void reflect(engine::Members& m) override;
};

}  // namespace game
