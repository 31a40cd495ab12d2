#pragma once
// An ejected cartridge case: the weapon throws it out of the ejection port
// and hands it over; it tumbles for `duration` seconds and then goes back to
// its pool.
#include "engine/physics/Physics.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace kit {

class KitWeapon;
class ShooterPlayer;

class ShellCasing : public engine::Component {
    SNIPER_COMPONENT(ShellCasing)
public:
    engine::Ref<engine::Object> playerObj;
    bool dzAiming = false;                    // ejected during dead-zone aiming
    engine::Ref<engine::Rigidbody> playerRb;  // the player's body, may be empty
    engine::Ref<KitWeapon> weapon;            // the weapon that fired it
    engine::Ref<engine::Rigidbody> rb;        // its own body
    engine::Ref<ShooterPlayer> player;
    engine::Ref<engine::Object> gunObj;
    int poolIndex = 0;
    float duration = 5;  // seconds before it goes back to the pool
    bool flying = false;

    // Takes over the flight and the return to the pool.
    void InitializeShell();
    void reflect(engine::Members& m) override;

private:
    engine::Sequence returnToPool();
};

}  // namespace kit
