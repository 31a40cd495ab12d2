#pragma once
// A sprite that always faces the screen: takes the main camera's rotation every frame.
#include "engine/scene/Component.h"

namespace game {

class BillBoard : public engine::Component {
    SNIPER_COMPONENT(BillBoard)
public:
    unsigned ticks() const override { return kUpdate; }
    void update() override;
};

}  // namespace game
