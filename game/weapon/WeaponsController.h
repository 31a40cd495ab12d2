#pragma once
// Puts the equipped rifle in the player's hands: when the mission scene is
// created it activates the rifle object of the gun id in "ingamesniper".
// While "city" is 1 or less (nothing writes it, so always) it first draws a
// gun id from 1 to 4 and stores it there.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace game {

class WeaponsController : public engine::Component {
    SNIPER_COMPONENT(WeaponsController)
public:
    // Element 0 the default rifle object, then the rifle objects of gun ids 1 to 9.
    std::vector<engine::Ref<engine::Object>> weapons;

    void awake() override;
    void reflect(engine::Members& m) override;
};

}  // namespace game
