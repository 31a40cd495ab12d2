#pragma once
// The weapon manager: the weapons the player carries (one object each under
// the weapons holder), which one is in hand, the switch between them, the
// grenade and off-hand throw states, and the light values the weapons shade
// themselves with.
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace kit {

class WeaponManager : public engine::Component {
    SNIPER_COMPONENT(WeaponManager)
public:
    std::vector<engine::Ref<engine::Object>> weapons;  // weapon objects, by slot
    int currentWeapon = -1;                            // slot in hand, -1 none
    bool switching = false;                            // a switch is under way (no firing, no reload)
    float switchTime = 0.4f;                           // seconds a switch lasts
    int grenadeWeapon = -1;                            // slot of the grenade, -1 none
    bool pullGrenadeState = false;
    bool offhandThrowActive = false;
    bool grenadeThrownState = false;
    bool displayGrenade = false;                      // the grenade is shown in hand
    double sprintSwitchTime = 0;                      // game time of the weapon's last sprint pose change
    engine::Color shadeColor{0.45f, 0.45f, 0.5f, 1};  // the weapon's colour in shade
    engine::Color waterMuzzFlashColor{0.55f, 0.75f, 1, 1};  // muzzle flash colour under water
    engine::Ref<engine::Object> sunLightObj;  // the sun; the weapon shades itself when it is hidden

    // Puts the weapon of `slot` in hand: the others go inactive, the switch
    // runs for `switchTime`, and the weapon is initialised.
    void selectWeapon(int slot);
    // Takes the weapon the scene left active into hand (the mission's rifle choice).
    void start() override;
    void reflect(engine::Members& m) override;

private:
    engine::Sequence endSwitch();
};

}  // namespace kit
