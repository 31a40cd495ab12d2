#pragma once
// A marker arrow over a person; it goes away once the person runs or dies.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/characters/CharacterGenericHandler.h"

namespace game {

class Arrow : public engine::Component {
    SNIPER_COMPONENT(Arrow)
public:
    engine::Ref<CharacterGenericHandler> thisChar;  // the person pointed at

    unsigned ticks() const override { return kUpdate; }
    void update() override;
    void reflect(engine::Members& m) override;
};

}  // namespace game
