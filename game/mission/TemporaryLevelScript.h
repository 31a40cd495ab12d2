#pragma once
// Debug buttons that jump to a mission: each writes "currentmission" and goes
// to the main menu through the loading scene. The mission scene shows them
// only while the debug keys are on.
#include "engine/scene/Component.h"

namespace game {

class TemporaryLevelScript : public engine::Component {
    SNIPER_COMPONENT(TemporaryLevelScript)
public:
    static constexpr int kLevels = 15;

    // Level1 .. Level15.
    void Level(int n);
    void reflect(engine::Members& m) override;
};

}  // namespace game
