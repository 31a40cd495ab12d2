#pragma once
// One ammunition read-out of the HUD: the magazine and reserve counts that the
// weapon in hand writes every frame, and whether magazines are shown at all.
#include <string>

#include "engine/scene/Component.h"

namespace kit {

class AmmoDisplay : public engine::Component {
    SNIPER_COMPONENT(AmmoDisplay)
public:
    int bulletsLeft = 0;      // cartridges in the magazine
    int ammo = 0;             // reserve cartridges
    bool showMags = true;     // false: a weapon without magazines shows the reserve only
    bool textEnabled = true;  // the read-out's text is drawn

    // "30 / 120", or "120" without magazines; "" while the text is off.
    std::string text() const;
    void reflect(engine::Members& m) override;
};

}  // namespace kit
