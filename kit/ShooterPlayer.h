#pragma once
// The player component of the kit: hit points, the zoomed flag (the scope is
// up while the zoom control is held, unless a reload or a weapon switch takes
// it down), the backstab-ready flag, the ammo read-outs and the links to the
// player's other kit parts, which every weapon takes from here.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace kit {

class PlayerBody;
class IronSights;
class WeaponManager;
class InputLayer;
class MouseLook;
class EffectsEmitter;
class WeaponPivot;
class ObjectPool;

class ShooterPlayer : public engine::Component {
    SNIPER_COMPONENT(ShooterPlayer)
public:
    float hitPoints = 100;
    float maximumHitPoints = 100;
    bool zoomed = false;
    bool followZoomControl = true;             // false: the zoomed flag is left to whoever sets it
    bool backstabReady = false;                // an unaware enemy is in reach of a backstab
    bool showAmmo = true;                      // the ammo read-outs are wanted
    engine::Ref<engine::Object> ammoDisplay1;  // objects carrying AmmoDisplay
    engine::Ref<engine::Object> ammoDisplay2;
    engine::Ref<engine::Object> canvasObj;  // the kit's HUD canvas, shown once a weapon is drawn
    engine::Ref<PlayerBody> body;
    engine::Ref<IronSights> ironSights;
    engine::Ref<WeaponManager> weaponManager;
    engine::Ref<InputLayer> input;
    engine::Ref<MouseLook> mouseLook;
    engine::Ref<EffectsEmitter> effects;
    engine::Ref<WeaponPivot> pivot;
    engine::Ref<ObjectPool> pool;
    engine::Ref<engine::Object> mainCamera;  // the view camera object

    unsigned ticks() const override { return kUpdate; }
    void update() override;
    void reflect(engine::Members& m) override;
};

}  // namespace kit
