#pragma once
// Marks the bullet camera's effect camera; it has no behaviour of its own.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace game {

class NewEffectCamera : public engine::Component {
    SNIPER_COMPONENT(NewEffectCamera)
public:
    engine::Ref<engine::Object> actionBullet;  // not read
    void reflect(engine::Members& m) override { m.field("actionBullet", actionBullet); }
};

}  // namespace game
