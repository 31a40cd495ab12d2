/*
 * Works out the player's zoomed flag on each update from the zoom control and the player's state;
 * the rest of the component is data exposed through reflect.
 */
#include "kit/ShooterPlayer.h"

#include "kit/EffectsEmitter.h"
#include "kit/InputLayer.h"
#include "kit/IronSights.h"
#include "kit/MouseLook.h"
#include "kit/ObjectPool.h"
#include "kit/PlayerBody.h"
#include "kit/WeaponManager.h"
#include "kit/WeaponPivot.h"

namespace kit {

void ShooterPlayer::update() {
    // Returning here keeps the last zoomed value instead of clearing it, so a value set from
    // elsewhere survives.
    if (!followZoomControl || !input) return;
    // Missing iron sights or a missing weapon manager do not block. Nothing is latched: if the
    // control is still held when a reload ends, the zoom comes back by itself.
    bool blocked = (ironSights && ironSights->reloading) || (weaponManager && weaponManager->switching) ||
                   hitPoints <= 0;
    zoomed = input->zoomHeld() && !blocked;
}

void ShooterPlayer::reflect(engine::Members& m) {
    m.field("hitPoints", hitPoints);
    m.field("maximumHitPoints", maximumHitPoints);
    m.field("zoomed", zoomed);
    m.field("followZoomControl", followZoomControl);
    m.field("backstabReady", backstabReady);
    m.field("showAmmo", showAmmo);
    m.field("ammoDisplay1", ammoDisplay1);
    m.field("ammoDisplay2", ammoDisplay2);
    m.field("canvasObj", canvasObj);
    m.field("body", body);
    m.field("ironSights", ironSights);
    m.field("weaponManager", weaponManager);
    m.field("input", input);
    m.field("mouseLook", mouseLook);
    m.field("effects", effects);
    m.field("pivot", pivot);
    m.field("pool", pool);
    m.field("mainCamera", mainCamera);
}

}  // namespace kit
