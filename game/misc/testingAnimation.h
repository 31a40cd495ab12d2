#pragma once
// A debug tool: with the debug keys on, Space swaps the object for a copy of
// its ragdoll template, to try the ragdoll where the object stands.
#include <string>

#include "engine/scene/Component.h"

namespace game {

class testingAnimation : public engine::Component {
    SNIPER_COMPONENT(testingAnimation)
public:
    std::string refeenceRagdoll;  // template of the ragdoll

    unsigned ticks() const override { return kUpdate; }
    void update() override;
    void reflect(engine::Members& m) override;
};

}  // namespace game
