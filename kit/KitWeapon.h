#pragma once
// What the kit needs from the weapon in the player's hands. The game's rifle
// component derives from it, so the weapon manager and the shells can talk to
// a weapon without knowing the game.
#include "engine/scene/Component.h"

namespace kit {

class KitWeapon : public engine::Component {
public:
    // The weapon manager has just selected this weapon: re-link and draw it.
    virtual void InitializeWeapon() = 0;
    // Aborts a pull-and-release (the body and the mover call it on a jump or a climb).
    virtual void CancelWeaponPull(bool neutralAnim) = 0;
    // The body asks for a reload; true when one was started.
    virtual bool CheckForReload() = 0;
};

}  // namespace kit
