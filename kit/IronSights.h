#pragma once
// Iron sights and zoom: the reloading flag the whole kit reads, the weapon's
// sway and bob values, and the view camera's field of view, which eases to
// `zoomFov` while the player is zoomed and back to `normalFov` after.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Visuals.h"

namespace kit {

class ShooterPlayer;

class IronSights : public engine::Component {
    SNIPER_COMPONENT(IronSights)
public:
    bool reloading = false;              // a reload is running; the scope stays down meanwhile
    float side = 0;                      // side sway of the weapon, -1 .. 1 (rolls the rifle)
    float zBobAmt = 1;                   // how much of the camera's Z animation angle rolls the weapon
    float weaponAnimZ = 0;               // the camera/weapon animation's Z angle, degrees
    float climbOffset = 0;               // how far the weapon is lowered for climbing (negative)
    float zoomFov = 55;                  // degrees while zoomed (the weapon in hand sets it)
    float normalFov = 65;                // degrees otherwise
    float fovSpeed = 200;                // degrees a second while easing
    engine::Ref<engine::Camera> camera;  // the view camera
    engine::Ref<ShooterPlayer> player;

    unsigned ticks() const override { return kUpdate; }
    void update() override;
    void reflect(engine::Members& m) override;

private:
    // The field of view is only eased after a zoom change, so that another
    // view (the kill-shot camera) may set it meanwhile.
    bool easing_ = false;
    bool lastZoomed_ = false;
};

}  // namespace kit
