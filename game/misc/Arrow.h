#pragma once
// A marker arrow over a person; it goes away once the person runs or dies.
// It belongs to the player's view: while the HUD is down (the bullet camera,
// the kill close-up) it is not drawn.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/characters/CharacterGenericHandler.h"

namespace game {

class Arrow : public engine::Component {
    SNIPER_COMPONENT(Arrow)
public:
    engine::Ref<CharacterGenericHandler> thisChar;  // the person pointed at
    bool shown = true;                              // drawn this frame (the HUD is up)

    unsigned ticks() const override { return kUpdate; }
    void update() override;
    void reflect(engine::Members& m) override;

private:
    engine::Ref<engine::Object> hud;  // the mission's HUD canvas, found once
};

}  // namespace game
