#pragma once
// The HUD's card of the rifle in hand: the picture of the equipped rifle
// ("ingamesniper", gun id 1 to 9, as the mission took it up), beside the
// ammunition counter of the rifle front end or over the sniper view's zoom
// slider. With no rifle of the catalogue equipped the card stays down.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Widgets.h"

namespace game {

class HeldRifleCard : public engine::Component {
    SNIPER_COMPONENT(HeldRifleCard)
public:
    engine::Ref<engine::Object> card;    // the themed card, shown with a rifle only
    engine::Ref<engine::Image> picture;  // its picture: sprite "gun1" .. "gun9"
    int gunId = 0;                       // the rifle shown, 0 none

    // The sprite of gun id N's picture; "" outside 1 to 9.
    static std::string spriteFor(int gunId);

    // Read once: the rifle is chosen before play and stays in hand.
    void start() override;
    void reflect(engine::Members& m) override;
};

}  // namespace game
