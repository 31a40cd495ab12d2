// WeaponBehavior: fields by name, set-up at start and when the weapon manager
// selects the weapon, the per-mission target count, the order of the
// per-frame work and its bookkeeping.
#include <algorithm>

#include "engine/prefs/Prefs.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "game/mission/MissionRules.h"
#include "game/sniper/ScopeFireControls.h"
#include "game/tutorial/TutorialController.h"
#include "game/weapon/WeaponBehavior.h"
#include "kit/AmmoDisplay.h"
#include "kit/CameraControl.h"
#include "kit/EffectsEmitter.h"
#include "kit/InputLayer.h"
#include "kit/IronSights.h"
#include "kit/MouseLook.h"
#include "kit/ObjectPool.h"
#include "kit/PlayerBody.h"
#include "kit/ShooterPlayer.h"
#include "kit/WeaponManager.h"
#include "kit/WeaponPivot.h"

namespace game {

using engine::Time;
using engine::Vec3;

float WeaponBehavior::now() {
    return static_cast<float>(Time::time());
}
// Measured from awake. Reload and the ready sequence of InitializeWeapon both refuse to run during
// the first two seconds.
float WeaponBehavior::sinceSceneLoad() const {
    return now() - sceneLoadTime_;
}
// The sequence's name is the whole reload state, so every start and stop must use exactly
// "Reload".
bool WeaponBehavior::reloading() const {
    return isSequenceRunning("Reload");
}
bool WeaponBehavior::thirdPerson() const {
    return cameraControl && cameraControl->thirdPerson;
}
bool WeaponBehavior::zoomed() const {
    return player && player->zoomed;
}
bool WeaponBehavior::fireHeld() const {
    return input && input->fireHeld();
}

// Accepts a missing animator, so callers can pass optional ones unchecked.
void WeaponBehavior::trigger(engine::Animator* a, const char* name) const {
    if (a) a->setTrigger(name);
}

// A rifle without an animator (or without states) has nothing left to play.
bool WeaponBehavior::riflePlayedEnough() const {
    auto* a = AnimatorComponent.get();
    if (!a || !a->controller) return true;
    return a->currentStateNormalizedTime() > 0.65f;
}

// --- set-up --------------------------------------------------------------------------------

void WeaponBehavior::awake() {
    sceneLoadTime_ = now();
}

// Links come first, because the steps after them read playerObj, weaponManager and the muzzle
// renderers found there. An unarmed slot stops halfway and gets no ammunition or timing set-up.
void WeaponBehavior::start() {
    CharactersCheck();
    linkKit();
    if (weaponMesh) {
        // The rest position and scale are recorded before anything moves the mesh; roll and
        // followThirdPerson return to them.
        weaponMeshInitalPos = weaponMesh->transform().localPosition();
        initialWeaponMeshScale = weaponMesh->transform().localScale();
    }
    linkAmmoDisplays();
    linkAudioSources(false);
    if (weaponManager) {
        shadeColor = weaponManager->shadeColor;
        sunLightObj = weaponManager->sunLightObj;
    }
    gatherMaterials();
    if (playerObj) capsule = playerObj->get<engine::CapsuleCollider>();
    linkMuzzle();
    if (unarmed) return;
    if (meleeSwingDelay != 0) {
        // A melee weapon has no rounds to count, so its magazine simply starts full.
        bulletsLeft = bulletsPerClip;
    } else {
        if (muzzleRendererFP) {
            muzzleRendererFP->setEnabled(false);
            muzzleFlashColor = muzzleRendererFP->getColor("_TintColor");
        }
        if (muzzleRendererTP) muzzleRendererTP->setEnabled(false);
        if (muzzleLight) muzzleLight->setEnabled(false);
        bulletsLeft = std::clamp(bulletsLeft, 0, bulletsPerClip);
    }
    muzzleFlashReduction = projectileCount > 1 ? 2.f : semiAuto ? 3.5f : 6.5f;
    // The same layers as bulletMask with the water bit cleared.
    liquidMask = bulletMask & ~(1 << kWaterLayer);
    // One second before time zero, so a weapon with a fireRate below 1 does not count as having
    // just fired at the start.
    shootStartTime = -1;
    shotSpreadAmt = shotSpread;
    gunAngles = gunAnglesTarget;
    // The modelled roll of the mesh, to which roll() adds its sway, strafe and block angles.
    if (weaponMesh) initialRollAngle = weaponMesh->transform().localEulerAngles().z;
    transform().setLocalEulerAngles(gunAngles);
    initialSilentShots = silentShots;
    ammo = std::clamp(ammo, 0, maxAmmo);
    // A step larger than the magazine is cut down to its size, which makes it a magazine reload:
    // 40 with a magazine of 30 becomes 30.
    bulletsToReload = std::clamp(bulletsToReload, 0, bulletsPerClip);
    recoveryTimeAmt = PistolSprintAnim ? 0.2f : 0.4f;
}

// Targets of the multi-target missions, the rifle's own column of the
// mission table; other missions keep the scene's count.
void WeaponBehavior::CharactersCheck() {
    const MissionRules* r = missionRules(engine::Prefs::getInt("currentmission"));
    if (r && r->rifleTargets > 0) numberOfTargets = r->rifleTargets;
}

// Follows a chain from the tagged camera to the player object and on to the player's parts. A
// missing player object or player component ends it early, and the links after that point keep
// their earlier values. It runs again at each selection to pick up changes.
void WeaponBehavior::linkKit() {
    engine::Object* cam = scene().findWithTag("MainCamera");
    mainCamTransform = cam;
    if (cam) {
        if ((cameraControl = cam->get<kit::CameraControl>())) {
            playerObj = cameraControl->playerObj;
            weaponObj = cameraControl->weaponObj;
            playerCharacter = cameraControl->playerCharacter;
        }
        CameraAnimatorComponent = cam->get<engine::Animator>();
    }
    AnimatorComponent = object().get<engine::Animator>();
    if (weaponMesh) WeaponAnimatorComponent = weaponMesh->get<engine::Animator>();
    if (!playerObj) return;
    player = playerObj->get<kit::ShooterPlayer>();
    if (!player) return;
    body = player->body;
    ironSights = player->ironSights;
    if (ironSights) ironSights->zoomFov = zoomFOV;  // the scope of the weapon in hand
    weaponManager = player->weaponManager;
    input = player->input;
    mouseLook = player->mouseLook;
    effects = player->effects;
    pivot = player->pivot;
    pool = player->pool;
}

void WeaponBehavior::linkAmmoDisplays() {
    if (!player) return;
    if (player->ammoDisplay1) AmmoText1 = player->ammoDisplay1->get<kit::AmmoDisplay>();
    if (player->ammoDisplay2) AmmoText2 = player->ammoDisplay2->get<kit::AmmoDisplay>();
}

// Source 0 fires (and is the first automatic-fire source), 1 plays reloads
// and clicks, 2 is the second automatic-fire source.
void WeaponBehavior::linkAudioSources(bool initialize) {
    aSources.clear();
    if (!weaponObj) return;
    for (auto* s : weaponObj->getAll<engine::AudioSource>()) aSources.emplace_back(s);
    // The roles go by position in the list, so with fewer than three sources none is assigned.
    if (aSources.size() < 3) return;
    firefx = aSources[0];
    otherfx = aSources[1];
    autoFireAsource1 = aSources[0];
    autoFireAsource2 = aSources[2];
    firefx->clip = fireSnd;
    // start() needs only the links; selecting the weapon also loads this weapon's shot into the
    // second automatic source.
    if (!initialize) return;
    firefx->spatialBlend = 0;
    autoFireAsource2->clip = fireSnd;
}

void WeaponBehavior::gatherMaterials() {
    materials.clear();
    if (!weaponMesh) return;
    for (auto* r : weaponMesh->getAllInChildren<engine::MeshRenderer>(true))
        if (r != ignoreMeshShading.get()) materials.emplace_back(r);
}

void WeaponBehavior::linkMuzzle() {
    if (!muzzleFlash) return;
    if (!shotOrigin) muzzleFlash->transform().setLocalEulerAngles(Vec3(0));
    muzzleRendererFP = muzzleFlash->get<engine::MeshRenderer>();
    if (muzzleLightObj) muzzleLight = muzzleLightObj->get<engine::Light>();
}

// Relinks everything for the weapon just selected, then plays its ready sequence only during a
// real switch by the weapon manager. Lights, ammunition display and hiding are settled before that
// test, so they apply in either case.
void WeaponBehavior::InitializeWeapon() {
    linkKit();
    linkAudioSources(true);
    if (playerObj) capsule = playerObj->get<engine::CapsuleCollider>();
    linkAmmoDisplays();
    firingPauseMinimumTime = fireRate;
    CancelWeaponPull(false);
    muzzActive = true;
    if (player && player->canvasObj) player->canvasObj->setActive(true);
    // Only the hiding is done here: the text goes off for unarmed and melee slots or when the
    // player has ammunition display turned off.
    if (!(player && player->showAmmo && !unarmed && meleeSwingDelay == 0)) {
        if (AmmoText1) AmmoText1->textEnabled = false;
        if (AmmoText2) AmmoText2->textEnabled = false;
    }
    // A weapon that is spent and cannot be reloaded is hidden, unless it is marked as one that
    // never reloads. bookkeeping() repeats the test each frame for a weapon that runs dry in use.
    if (!unarmed && !doReload && !nonReloadWeapon && ammo <= 0 && body) body->hideWeapon = true;
    if (useLight) {
        if (lightConeMesh) lightConeMesh->setEnabled(lightOn);
        if (spot) spot->setEnabled(lightOn);
        if (point) point->setEnabled(lightOn);
    }
    bool hasSomething = ammo > 0 || doReload || meleeSwingDelay > 0;
    if (unarmed || !hasSomething || sinceSceneLoad() <= 2 || !weaponManager || !weaponManager->switching)
        return;
    // A reload left over from before the switch must not go on filling the magazine during the
    // draw.
    stopSequence("Reload");
    if (ironSights) ironSights->reloading = false;
    // reloadTriggers holds back automatic reloads until readyTimeAmt has passed from this moment.
    startTime = now();
    gunAngles = gunAnglesTarget;
    transform().setLocalEulerAngles(gunAngles);
    // The flag serves one selection: it changes the ready time and skips the ready sound and
    // animation.
    if (isOffhandThrow) {
        isOffhandThrow = false;
        readyTimeAmt = readyTime * offhandThrowReadyMod;
        return;
    }
    readyTimeAmt = readyTime;
    if (otherfx && readySnd) otherfx->playOneShot(readySnd, 1);
    if (!weaponManager->offhandThrowActive) trigger(WeaponAnimatorComponent.get(), "Ready");
}

// --- the frame -------------------------------------------------------------------------------

void WeaponBehavior::update() {
    float ts = Time::timeScale(), dt = Time::deltaTime();
    bool alive = player && player->hitPoints >= 1;
    if (ts > 0 && dt > 0) {
        bookkeeping();
        if (!unarmed && alive) {
            reloadTriggers();
            readiness();
            outOfAmmoClick();
            fireModeButton();
            resetFireString();
        }
        if (!unarmed) sprintAnimation();
    }
    soundPitches();
    if (ts > 0) {
        chooseMuzzleRenderer();
        if (!unarmed && player && player->hitPoints > 0) {
            fadeFlashAndLight();
            reloadButton();
            pullAndRelease();
            offhandMelee();
            trigger();
            burstContinuation();
            // The flag outlasts each shot by 0.2 seconds, so it does not flicker between shots
            // fired faster than that.
            if (now() - shootStartTime > 0.2f) shooting = false;
        } else if (player && player->hitPoints <= 0 && doReleaseFire && weaponManager) {
            weaponManager->offhandThrowActive = false;
        }
    }
    if (ts > 0 && Time::deltaTime() > 0 && !unarmed) smoothGunAngles();
    if (ts > 0 && useLight) weaponLight();
}

// Rolls the mesh after update() has eased the gun's angles and read this frame's input.
void WeaponBehavior::lateUpdate() {
    roll();
}

void WeaponBehavior::bookkeeping() {
    // Refreshed before detectTutorialEnemy, whose ray uses it.
    direction = SprayDirection();
    detectTutorialEnemy();
    if (body) {
        horizontal = body->inputX;
        vertical = body->inputY;
    }
    if (mainCamTransform) {
        auto& cam = mainCamTransform->transform();
        engine::Transform* parent = transform().parent();
        Vec3 fwd = parent ? parent->forward() : transform().forward();
        // The camera's position cancels out, so the result is simply the unit forward vector of
        // the parent, or of the weapon itself without one. The length test avoids dividing by
        // zero.
        Vec3 aimPoint = cam.position() + fwd * 20.f;
        Vec3 d = aimPoint - cam.position();
        if (glm::length(d) > 1e-6f) weaponLookDirection = glm::normalize(d);
    }
    followThirdPerson();
    if (!doReload && !nonReloadWeapon && ammo < 1 && body) body->hideWeapon = true;
    weaponShading();
    refreshOrigin();
    refreshAmmoDisplays();
}

// The first hint of mission 1 waits for the player to look at the enemy.
void WeaponBehavior::detectTutorialEnemy() {
    if (!TutorialController::getEnemy || !mainCamTransform || !playerObj) return;
    auto& cam = mainCamTransform->transform();
    Vec3 eye = playerObj->transform().position() + playerObj->transform().up() * 0.8f;
    // The ray starts as far ahead of the camera as the player's eye is from it, so a camera behind
    // the player does not hit what lies between them.
    float d = glm::distance(cam.position(), eye);
    auto hit = scene().system<engine::PhysicsWorld>().raycast(cam.position() + cam.forward() * d,
                                                              cam.forward() + direction, range,
                                                              static_cast<unsigned>(bulletMask));
    if (!hit) return;
    const std::string& tag = hit->object->tag;
    if (tag == "body" || tag == "head" || tag == "Detection") TutorialController::enemyDetected = true;
}

void WeaponBehavior::followThirdPerson() {
    if (!weaponMesh) return;
    if (thirdPerson()) {
        if (!thirdpersonState) {
            // The mesh is shrunk almost to nothing instead of being switched off, and
            // thirdpersonState makes sure the scale is written only when the view changes.
            weaponMesh->transform().setLocalScale(Vec3(0.001f));
            thirdpersonState = true;
        }
        readyTimeAmt = readyTime * 0.2f;
    } else if (thirdpersonState) {
        weaponMesh->transform().setLocalScale(initialWeaponMeshScale);
        thirdpersonState = false;
    }
}

void WeaponBehavior::refreshOrigin() {
    if (shotOrigin) {
        origin = shotOrigin->transform().position();
    } else if (muzzleFlash) {
        auto& m = muzzleFlash->transform();
        // Steps back from the flash along its forward axis, so shots start behind the muzzle by
        // shotOriginDist.
        origin = m.position() - m.forward() * shotOriginDist;
    }
}

void WeaponBehavior::refreshAmmoDisplays() {
    for (auto* d : {AmmoText1.get(), AmmoText2.get()}) {
        if (!d) continue;
        d->bulletsLeft = bulletsLeft;
        d->ammo = ammo;
        // Melee and unarmed slots leave showMags as it was; guns show magazines only if they can
        // be reloaded.
        if (meleeSwingDelay == 0 && !unarmed) d->showMags = doReload;
    }
}

}  // namespace game
