#pragma once
// Relays the intro cinematic's two animation events to the mission manager:
// the first shows the briefing, the second begins play.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/mission/General.h"

namespace game {

class CinematicsController : public engine::Component {
    SNIPER_COMPONENT(CinematicsController)
public:
    engine::Ref<General> generalController;

    void AnimComplete();
    void AnimComplete2();
    void reflect(engine::Members& m) override;
};

}  // namespace game
