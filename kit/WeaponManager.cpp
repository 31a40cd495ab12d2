/*
 * Puts one weapon slot in hand and times the switch. start adopts a weapon that is already active,
 * selectWeapon swaps the objects and raises switching, and the endSwitch sequence lowers it after
 * switchTime.
 */
#include "kit/WeaponManager.h"

#include "kit/KitWeapon.h"

namespace kit {

void WeaponManager::selectWeapon(int slot) {
    // An out-of-range or empty slot changes nothing, so the present weapon stays in hand.
    if (slot < 0 || slot >= static_cast<int>(weapons.size()) || !weapons[slot]) return;
    for (int i = 0; i < static_cast<int>(weapons.size()); ++i)
        if (weapons[i] && i != slot) weapons[i]->setActive(false);
    currentWeapon = slot;
    switching = true;
    weapons[slot]->setActive(true);
    if (auto* w = weapons[slot]->get<KitWeapon>()) w->InitializeWeapon();
    // A second switch within switchTime restarts the wait; otherwise the first sequence would
    // clear switching too early.
    stopSequence("endSwitch");
    startSequence("endSwitch", endSwitch());
}

void WeaponManager::start() {
    if (currentWeapon >= 0) return;
    // The lowest active slot wins, and selectWeapon turns the others off; with none active,
    // currentWeapon stays negative.
    for (int i = 0; i < static_cast<int>(weapons.size()); ++i)
        if (weapons[i] && weapons[i]->activeSelf()) return selectWeapon(i);
}

engine::Sequence WeaponManager::endSwitch() {
    co_await engine::wait(switchTime);
    switching = false;
}

void WeaponManager::reflect(engine::Members& m) {
    m.field("weapons", weapons);
    m.field("currentWeapon", currentWeapon);
    m.field("switching", switching);
    m.field("switchTime", switchTime);
    m.field("grenadeWeapon", grenadeWeapon);
    m.field("pullGrenadeState", pullGrenadeState);
    m.field("offhandThrowActive", offhandThrowActive);
    m.field("grenadeThrownState", grenadeThrownState);
    m.field("displayGrenade", displayGrenade);
    m.field("shadeColor", shadeColor);
    m.field("waterMuzzFlashColor", waterMuzzFlashColor);
    m.field("sunLightObj", sunLightObj);
    m.opWithArg("selectWeapon", [this](const std::string& a) { selectWeapon(std::atoi(a.c_str())); });
}

}  // namespace kit
