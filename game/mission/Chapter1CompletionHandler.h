#pragma once
// A chapter-one objective: the mission is complete as soon as any one of its
// six targets is dead (it does not look at the mission number).
#include <array>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/characters/CharacterGenericHandler.h"

namespace game {

class Chapter1CompletionHandler : public engine::Component {
    SNIPER_COMPONENT(Chapter1CompletionHandler)
public:
    engine::Ref<CharacterGenericHandler> level1Target, level2Target, level3Target, level4Target, level5Target,
        level6Target;

    unsigned ticks() const override { return kUpdate; }
    void update() override;
    void reflect(engine::Members& m) override;
};

}  // namespace game
