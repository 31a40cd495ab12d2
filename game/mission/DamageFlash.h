#pragma once
// Shows the blood overlay whenever the player loses health; the mission
// manager hides it again a second later.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "game/mission/General.h"

namespace game {

class DamageFlash : public engine::Component {
    SNIPER_COMPONENT(DamageFlash)
public:
    engine::Ref<General> general;
    engine::Ref<engine::Object> bloodUi;
    float lastHealth = 100;  // health seen in the last frame

    unsigned ticks() const override { return kUpdate; }
    void update() override;
    void reflect(engine::Members& m) override;
};

}  // namespace game
