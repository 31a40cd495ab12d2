/*
 * Times a casing's flight: InitializeShell marks it flying and starts a timed sequence, which ends
 * the flight and gives the object back.
 */
#include "kit/ShellCasing.h"

#include "kit/KitWeapon.h"
#include "kit/ObjectPool.h"
#include "kit/ShooterPlayer.h"

namespace kit {

void ShellCasing::InitializeShell() {
    flying = true;
    // A reused casing may still have a countdown running; stopping it first gives the new flight
    // its full duration.
    stopSequence("returnToPool");
    startSequence("returnToPool", returnToPool());
}

engine::Sequence ShellCasing::returnToPool() {
    co_await engine::wait(duration);
    flying = false;
    // Without an ObjectPool to return to, the casing is only switched off, not destroyed.
    if (auto* pool = object().getInParent<ObjectPool>())
        pool->recycle(object());
    else
        object().setActive(false);
}

void ShellCasing::reflect(engine::Members& m) {
    m.field("playerObj", playerObj);
    m.field("dzAiming", dzAiming);
    m.field("playerRb", playerRb);
    m.field("weapon", weapon);
    m.field("rb", rb);
    m.field("player", player);
    m.field("gunObj", gunObj);
    m.field("poolIndex", poolIndex);
    m.field("duration", duration);
    m.field("flying", flying);
    m.op("InitializeShell", [this] { InitializeShell(); });
}

}  // namespace kit
