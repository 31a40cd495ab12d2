#pragma once
// Builds the scene's navigation mesh from the level's colliders once the
// level is switched on (the mission manager turns it on as the scene starts),
// before the boss car and the wanderers ask for paths.
#include "engine/scene/Component.h"

namespace game {

class LevelNavigation : public engine::Component {
    SNIPER_COMPONENT(LevelNavigation)
public:
    void start() override;
};

}  // namespace game
