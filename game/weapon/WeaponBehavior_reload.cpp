// WeaponBehavior: refilling the magazine. A magazine reload waits `reloadTime`
// once and fills the magazine; a per-cartridge reload loads `bulletsToReload`
// cartridges a step, the first at once and then one step every `reloadTime`,
// and ends with a closing animation. Reloads start on an empty magazine, on
// the reload button or at the body's request, and end early on a sprint, a
// hidden weapon or fire into a per-cartridge reload.
#include <algorithm>

#include "engine/core/Random.h"
#include "engine/time/Time.h"
#include "game/weapon/WeaponBehavior.h"
#include "kit/InputLayer.h"
#include "kit/IronSights.h"
#include "kit/PlayerBody.h"
#include "kit/ShooterPlayer.h"
#include "kit/WeaponManager.h"

namespace game {

using engine::Time;

// Decides each frame whether a reload may start or continue. If it may, an empty magazine starts
// one and the method returns; otherwise the code below the return tears down the running reload.
void WeaponBehavior::reloadTriggers() {
    if (!doReload || meleeActive) return;
    lastReload = now() < reloadLastStartTime + reloadLastTime;
    const kit::PlayerBody* b = body.get();
    // A sprint blocks reloading only while the player really moves, does not hold fire, and
    // neither the sprint was cancelled nor reloading on the run is allowed.
    bool mayGoOn =
        !b || !b->sprinting || b->sprintReloadAllowed || fireHeld() || b->sprintCancelled || !b->moving;
    // The two kinds of reload are told apart only by this comparison: a step as large as the
    // magazine means a magazine reload.
    bool perCartridge = bulletsToReload != bulletsPerClip;
    bool fireInterrupts = fireHeld() && perCartridge && bulletsReloaded >= 2 * bulletsToReload &&
                          now() - reloadEndTime > reloadTime;
    if (mayGoOn && !fireInterrupts && !(b && b->hideWeapon)) {
        bool switching = weaponManager && weaponManager->switching;
        if (bulletsLeft < 1 && now() - shootStartTime > fireRate &&
            (canShoot || (b && b->sprintReloadAllowed)) && ammo > 0 && !reloading() && !switching &&
            now() > startTime + readyTimeAmt)
            startSequence("Reload", Reload());
        return;
    }
    if (!reloading()) return;
    // Stopping the sequence keeps Reload from reaching its own clearing of this flag, so it has to
    // be cleared here.
    if (ironSights) ironSights->reloading = false;
    stopSequence("Reload");
    // Only the per-cartridge times are reset. The magazine branch below still needs
    // reloadStartTime to see how far the reload had come.
    if (perCartridge) {
        bulletsReloaded = 0;
        reloadStartTime = reloadEndTime = reloadLastStartTime = kLongAgo;
    }
    if (CameraAnimatorComponent) {
        CameraAnimatorComponent->speed = 1;
        CameraAnimatorComponent->setTrigger("CamIdle");
    }
    // With reloadTime 2, a cut after 1.2 seconds fills the magazine and one after 0.8 does not.
    // Reloads begun by reloadButton or CheckForReload set sprintReloadState, and while it is set a
    // cut fills nothing.
    if (!perCartridge && now() - reloadStartTime > reloadTime / 2 && !sprintReloadState) {
        completeMagazineAtOnce();
        return;
    }
    if (otherfx) otherfx->clip = nullptr;
    if (!perCartridge) trigger(WeaponAnimatorComponent.get(), "Reload");
}

// A sprint that cuts a reload past its half-way point still fills the magazine.
void WeaponBehavior::completeMagazineAtOnce() {
    refillMagazine();
    sprintReloadState = true;
}

// Moves rounds from the reserve without creating any. With a magazine of 10 holding 3, a reserve
// of 20 ends as 10 and 13, while a reserve of 5 ends as 8 and 0.
void WeaponBehavior::refillMagazine() {
    bulletsNeeded = bulletsPerClip - bulletsLeft;
    if (ammo < bulletsNeeded) {
        bulletsLeft += ammo;
        ammo = 0;
    } else {
        ammo -= bulletsNeeded;
        bulletsLeft = bulletsPerClip;
    }
}

void WeaponBehavior::reloadButton() {
    if (!input || !input->reloadPressed()) return;
    if (reloading() || ammo <= 0 || !doReload || bulletsLeft >= bulletsPerClip) return;
    if (!(now() - shootStartTime > fireRate) || fireHeld()) return;
    sprintReloadState = true;
    startSequence("Reload", Reload());
}

// Same conditions as the reload button but without the key press. True means the sequence was
// started, not that rounds will arrive: Reload can still give up at once, for example during a
// hard sprint.
bool WeaponBehavior::CheckForReload() {
    if (reloading() || ammo <= 0 || !doReload || bulletsLeft >= bulletsPerClip) return false;
    if (!(now() - shootStartTime > fireRate) || fireHeld()) return false;
    sprintReloadState = true;
    startSequence("Reload", Reload());
    return true;
}

void WeaponBehavior::abortReloadBookkeeping() {
    bulletsReloaded = 0;
    reloadStartTime = reloadEndTime = reloadLastStartTime = kLongAgo;
}

// A magazine reload is one run of this sequence. A per-cartridge reload is a chain of runs, each
// loading one step and starting the next, until a run finds the magazine full or the reserve
// empty.
engine::Sequence WeaponBehavior::Reload() {
    const kit::PlayerBody* b = body.get();
    if (meleeActive || (b && b->hideWeapon) || sinceSceneLoad() <= 2) co_return;
    bool sprintingHard = b && b->sprinting && (std::abs(b->inputX) > 0.75f || std::abs(b->inputY) > 0.75f) &&
                         !b->sprintCancelled && !b->sprintReloadAllowed;
    if (sprintingHard || ammo <= 0) co_return;
    if (player) player->zoomed = false;
    bool magazine = bulletsToReload == bulletsPerClip;
    if (magazine) {
        if (otherfx) {
            otherfx->volume = 1;
            otherfx->clip = reloadSnd;
            if (reloadSnd) otherfx->play();
        }
        if (auto* cam = CameraAnimatorComponent.get()) {
            cam->speed = 1;
            bool rifle = weaponNumber == 5 || weaponNumber == 6 || weaponNumber == 7;
            cam->setTrigger(PistolSprintAnim ? "CamReloadPistol" : rifle ? "CamReloadAK47" : "CamReloadMP5");
        }
        trigger(WeaponAnimatorComponent.get(), "Reload");
    }
    if (ironSights) ironSights->reloading = true;
    reloadStartTime = now();
    burstState = false;
    burstShotsFired = 0;
    // bulletsReloaded is 0 on the first per-cartridge run, so that step loads without waiting;
    // later runs wait first.
    if (magazine || bulletsReloaded > 0) co_await engine::wait(reloadTime);
    // Counted after the wait, because the magazine may have changed in the meantime.
    bulletsNeeded = bulletsPerClip - bulletsLeft;
    if (magazine) {
        if (ironSights) ironSights->reloading = false;
        refillMagazine();
        co_return;
    }
    // Keeps the count from before this step is loaded. With a magazine of 5 holding 4 and steps of
    // 1, needed is 1, so the closing branch below plays; the next run then finds 0 and ends the
    // chain.
    int needed = bulletsNeeded;
    loadCartridgeStep(std::min(bulletsToReload, needed));
    if (needed <= 0) {
        if (ironSights) ironSights->reloading = false;
        bulletsReloaded = 0;
        co_return;
    }
    startSequence("Reload", Reload());
    trigger(WeaponAnimatorComponent.get(), "Reload");
    trigger(CameraAnimatorComponent.get(), "CamReloadSingle");
    b = body.get();  // re-read after the wait
    bool prone = b && b->prone;
    if (bulletsToReload < needed && ammo > 0) {
        if (otherfx) otherfx->clip = reloadSnd;
        if (!prone) trigger(PlayerModelAnim.get(), "ReloadSingle");
    } else {
        if (otherfx) otherfx->clip = reloadLastSnd;
        trigger(WeaponAnimatorComponent.get(), "Neutral");
        if (!prone) {
            trigger(PlayerModelAnim.get(), "ReloadLast");
            if (tpUseShotgunAnims) trigger(tpShotgunAnim.get(), "Pump");
        }
        // Starts the window of reloadLastTime seconds in which reloadTriggers reports lastReload.
        reloadLastStartTime = now();
        if (ironSights) ironSights->reloading = false;
    }
    if (otherfx) {
        otherfx->volume = 1;
        // The pitch follows the time scale, so slow motion deepens the sound: at 0.5 it lies
        // between 0.475 and 0.5.
        otherfx->pitch = engine::Random::range(0.95f * Time::timeScale(), Time::timeScale());
        if (otherfx->clip) otherfx->playOneShot(otherfx->clip, 1);
    }
    reloadEndTime = now();
}

// bulletsReloaded grows by the full step even when fewer are loaded: a step of 2 with room for 1
// adds 2. A reserve smaller than n is emptied and leaves the count alone.
void WeaponBehavior::loadCartridgeStep(int n) {
    if (n <= 0) return;
    if (ammo < n) {
        bulletsLeft += ammo;
        ammo = 0;
    } else {
        bulletsLeft += n;
        ammo -= n;
        bulletsReloaded += bulletsToReload;
    }
}

void WeaponBehavior::CancelWeaponPull(bool neutralAnim) {
    pullAnimState = releaseAnimState = fireOnReleaseState = false;
    fireHoldTimer = fireHoldMult = 0;
    // This source also plays the reload sounds, so cancelling a pull silences those too.
    if (otherfx) otherfx->stop();
    if (neutralAnim && weaponNumber != 0) trigger(WeaponAnimatorComponent.get(), "Neutral");
}

}  // namespace game
