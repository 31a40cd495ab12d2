#pragma once
// The rifle's cartridges on the HUD: the magazine and the reserve of the
// rifle in the player's hands, "5 / 150" (the reserve alone for a rifle
// without a magazine).
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Widgets.h"

namespace game {

class WeaponBehavior;

class AmmoCounter : public engine::Component {
    SNIPER_COMPONENT(AmmoCounter)
public:
    engine::Ref<engine::Text> text;  // "AmmoText"

    unsigned ticks() const override { return kUpdate; }
    void update() override;
    void reflect(engine::Members& m) override;

private:
    engine::Ref<WeaponBehavior> weapon_;  // the rifle in hand, found again when it is put away
};

}  // namespace game
