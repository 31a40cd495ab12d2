#pragma once
// The rifle of the rifle front end: one on each rifle object of the mission
// scene. It owns what is particular to one rifle - ammunition, fire timing
// and modes, the shot rays and what a hit does, the recoil kick, the reload
// and the shot effects - and works inside the shooter kit (kit/), whose parts
// it links at start.
//
// A hit does no damage arithmetic: a "head" or "body" hit kills at once while
// two or more targets are left (`numberOfTargets`), and the last target is
// killed by the slow-motion kill-shot bullet spawned from `bullet`.
//
// Times are seconds of game time (scaled) unless the audio clock is named;
// -16 in a time field stands for a time long past.
//
// Files, by concern:
//   WeaponBehavior_fields.cpp   every field and operation by name
//   WeaponBehavior_setup.cpp    start, InitializeWeapon, CharactersCheck,
//                               the order of the per-frame work, bookkeeping
//   WeaponBehavior_firing.cpp   readiness, fire modes, the trigger, Fire, FireOneShot,
//                               SprayDirection, HitObject, the shot sound
//   WeaponBehavior_recoil.cpp   WeaponKick, gun-angle smoothing, the roll
//   WeaponBehavior_reload.cpp   reload triggers and button, CheckForReload, Reload, CancelWeaponPull
//   WeaponBehavior_effects.cpp  flash, light, smoke, tracers, shells, silence, shading, weapon light
//   WeaponBehavior_melee.cpp    melee strokes, pull-and-release, off-hand melee, projectiles
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/audio/Audio.h"
#include "engine/core/Math.h"
#include "engine/particles/Particles.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Visuals.h"
#include "kit/KitWeapon.h"

namespace kit {
class AmmoDisplay;
class CameraControl;
class EffectsEmitter;
class InputLayer;
class IronSights;
class MouseLook;
class ObjectPool;
class PlayerBody;
class ShooterPlayer;
class WeaponManager;
class WeaponPivot;
}  // namespace kit

namespace game {

class WeaponBehavior : public kit::KitWeapon {
    SNIPER_COMPONENT(WeaponBehavior)
public:
    // --- shared flags (start values; resetSharedFlags restores them) ---
    static inline bool lastBullet = false;            // the kill shot of the rifle front end was fired
    static inline engine::Vec3 target{0};             // the last hit: aim target, world space
    static inline engine::Vec3 hitPoint{0};           // the last hit: contact point, world space
    static inline engine::Ref<engine::Object> enemy;  // the person the last hit struck (empty: none)

    static constexpr int kWaterLayer = 18;  // the second ray through "Water" ignores this layer
    static constexpr float kLongAgo = -16;

    // --- mission targets and hit output ----------------------------------------------
    int numberOfTargets = 0;                  // targets left; 2 or more: instant kills, else the kill shot
    std::string bullet;                       // template of the kill-shot bullet ("" none)
    engine::Ref<engine::Object> bulletPoint;  // where the kill-shot bullet starts

    // --- ammunition ---------------------------------------------------------------------
    int weaponNumber = 0;  // slot in the weapon manager
    int ammo = 150;        // reserve cartridges
    int bulletsLeft = 0;   // in the magazine
    int bulletsPerClip = 30;
    int bulletsToReload = 50;  // per reload step; clamped to bulletsPerClip at start
    int maxAmmo = 999;
    bool doReload = true;  // uses a magazine; false: every shot takes from ammo
    bool nonReloadWeapon = false;
    bool unarmed = false;
    int bulletsNeeded = 0;
    int bulletsReloaded = 0;  // cartridges loaded by the running per-cartridge reload
    float reloadTime = 1.75f;
    float reloadLastTime = 1.2f;  // closing animation of a per-cartridge reload
    float reloadStartTime = 0, reloadEndTime = 0, reloadLastStartTime = 0;
    bool sprintReloadState = false;
    bool lastReload = false;

    // --- fire control ----------------------------------------------------------------------
    int damage = 10;  // carried, not applied
    int force = 200;  // carried, not applied
    float range = 100;
    float fireRate = 0.097f;  // seconds between shots
    int projectileCount = 1;
    int projectilePoolIndex = 0;  // 0: hit-scan rays; else the pool of a physical projectile
    float projSpawnForward = 0.5f;
    float projectileForce = 0;
    float minimumProjForce = 1.5f;
    bool pullProjectileForce = false;
    float projRotUp = 0, projRotSide = 0;
    float fuseTime = 2;
    int bulletMask = ~0;  // layers the shot rays hit
    int liquidMask = ~0;  // bulletMask without the water layer
    bool semiAuto = false;
    bool burstFire = false;
    bool burstAndAuto = false;
    int burstShots = 3;
    bool fireModeSelectable = false;
    bool fireOnRelease = false;
    float pullTime = 0.5f, releaseTime = 0.5f;
    float pullTimer = 0.5f, releaseTimer = 0.5f;
    float maxHoldTime = 3;
    float fireHoldTimer = 0, fireHoldMult = 0;
    bool fireableUnderwater = true;
    bool disableFiring = false;
    bool silentShots = false;
    bool initialSilentShots = false;
    bool canShoot = true;
    bool shooting = false;
    float shootStartTime = kLongAgo;
    float readyTime = 0.6f;
    float offhandThrowReadyMod = 0.4f;
    float readyTimeAmt = 0, startTime = 0;
    float recoveryTime = 0, recoveryTimeAmt = 0.4f;
    int bulletsJustFired = 0;
    float shotSpread = 0;
    float shotSpreadAmt = 0;
    engine::Vec3 direction{0};
    engine::Vec3 weaponLookDirection{0, 0, 1};
    engine::Vec3 lookDirection{0, 0, 1};
    double nextFireTime = 0, lastFireTime = 0, time = 0, oldTime = 0;
    double schedulingTime = 0.1;
    double firingPauseMinimumTime = 0.05;
    float oldTimeChecked = 0;
    bool audioDisabled = false;
    // trigger states
    bool semiState = false, burstState = false, burstHold = false;
    int burstShotsFired = 0;
    bool fireModeState = false, cantFireState = false, waterFireState = false;
    bool sprintState = false, sprintAnimState = false, hideAnimState = false;
    bool doReleaseFire = false, fireOnReleaseState = false, pullAnimState = false, releaseAnimState = false;
    bool isOffhandThrow = false;

    // --- recoil --------------------------------------------------------------------------
    bool useWeaponKick = true;
    float kickUp = 7, kickSide = 2, kickRoll = 15;
    float kickUpAmt = 0, kickSideAmt = 0, kickRollAmt = 20;
    engine::Quat kickRotation{1, 0, 0, 0};
    float randZkick = 0;
    float kickBackAmtUnzoom = -0.025f, kickBackAmtZoom = -0.0175f;
    bool useViewClimb = false;
    float viewClimbUp = 1, viewClimbSide = 1, viewClimbRight = 0.75f;
    bool useRecoilIncrease = false;
    int shotsBeforeRecoil = 4;
    float viewKickIncrease = 1.75f;
    float aimDirRecoilIncrease = 2;
    float weapRollAmt = 0, rollAngleVel = 0, weapRollAmtSmoothed = 0, strafeSmoothed = 0;
    float rollRot = 0, rollNeutralAngle = 0, initialRollAngle = 0;
    float rollSwayAmt = 30, strafeRoll = 0.5f, blockRoll = 30, backstabRoll = 30;
    engine::Vec3 gunAngles{0}, gunAnglesTarget{0}, gunAngleVel{0};
    float horizontal = 0, vertical = 0;  // the body's movement input, copied every frame

    // --- effects and sound -------------------------------------------------------------------
    engine::Ref<engine::Object> muzzleFlash;
    float muzzleFlashReduction = 6.5f;
    engine::Color muzzleFlashColor{1, 1, 1, 0};
    engine::Ref<engine::Object> muzzleLightObj;
    float muzzleLightDelay = 0.1f;
    float muzzleLightReduction = 100;
    bool muzzActive = true;
    engine::Ref<engine::MeshRenderer> muzzleRendererFP, muzzleRendererTP, muzzleRenderer;
    engine::Ref<engine::Light> muzzleLight;
    bool useBarrelSmoke = true;
    int barrelSmokeShots = 3;
    engine::Ref<engine::ParticleSystem> barrelSmokeParticles;
    engine::Vec3 barrelSmokeOffset{0};
    float barrelSmokeDuration = 0.35f;
    bool barrelSmokeActive = false;
    bool useMuzzleSmoke = true;
    engine::Ref<engine::ParticleSystem> muzzleSmokeParticles;
    engine::Vec3 muzzleSmokeOffset{0};
    engine::Color muzzleSmokeColor{1, 1, 1, 1};
    float muzzleSmokeAlpha = 0.25f;
    float smokeForward = 0.15f;
    engine::Ref<engine::Object> thirdPersonSmokePos;
    bool useTracers = true;
    engine::Vec3 tracerOffset{0};
    float tracerDist = 1, tracerSwimDist = 0.5f, tracerDistTp = 2;
    engine::Vec3 tracerOrigin{0};
    bool spawnShell = false;
    int shellRBPoolIndex = 0;
    engine::Ref<engine::Object> shellEjectPosition, shellEjectPositionZoom, shellEjectPositionTP,
        shellEjectPos;
    engine::Vec3 shellScale{1};
    float shellEjectDelay = 0;
    float shellForce = 0.2f, shellUp = 0.75f, shellSide = 1, shellForward = 0.1f;
    float shellRotateUp = 0.25f, shellRotateSide = 0.25f;
    int shellDuration = 5;
    engine::Vec3 shellEjectDirection{0};
    engine::Ref<engine::Object> shell;
    bool shadeWeapon = false, manualShadingMode = false, shaded = false;
    engine::Ref<engine::MeshRenderer> ignoreMeshShading;
    float updateInterval = 0.25f;
    float lastUpdate = 0;
    engine::Color smoothedColor{1, 1, 1, 1};
    engine::Color shadeColor{0.45f, 0.45f, 0.5f, 1};
    engine::Ref<engine::Object> sunLightObj;
    engine::Vec3 litPos{0};
    std::vector<engine::Ref<engine::MeshRenderer>> materials;  // the weapon mesh's renderers
    engine::AudioClipPtr fireSnd, meleeSnd, reloadSnd, reloadLastSnd, noammoSnd, readySnd, pullSnd,
        blockSound;
    float fireVol = 0.9f, firePitch = 1;
    bool curAutofireAsource = false;
    // flashlight
    bool useLight = false, lightOn = false, flipLightFacing = false, useZoomSwitch = false;
    engine::Ref<engine::Object> lightBaseObj;
    engine::Ref<engine::MeshRenderer> lightConeMesh;
    engine::Ref<engine::Light> spot, point;
    float pointRange2Cam = 8, pointRange1Cam = 0.2f;

    // --- melee and off-hand attack ----------------------------------------------------------
    float meleeSwingDelay = 0;  // non-zero makes this a melee weapon
    float tpMeleeSwingDelay = 1;
    bool offhandMeleeAttack = false;
    float meleeAttackTime = 0.3f, offhandMeleeDelay = 0.15f, offhandMeleeRange = 1.5f;
    float offhandMeleeDamage = 100;
    bool allowDownwardMelee = true, meleeIfNoAmmo = false;
    float lastMeleeTime = kLongAgo;
    bool meleeBlendState = false, meleeActive = false, swingSide = false;
    float rangeAmt = 0;
    int hitCount = 0;
    // pull-and-release camera moves
    bool doCamPullAnim1 = false, doCamPullAnim2 = false, doCamReleaseAnim1 = false, doCamReleaseAnim2 = false;
    float CamPullAnim1speed = 1, CamPullAnim2speed = 1, CamReleaseAnim1speed = 1, CamReleaseAnim2speed = 1;
    engine::Ref<engine::Object> projectile;
    engine::Ref<engine::Rigidbody> projBody;
    float projectileForceAmt = 0;

    // --- pose, sway and zoom values the kit reads from the weapon in hand ---------------------
    float zoomFOV = 55, zoomFOVTp = 0, zoomFOVDz = 53, zoomSensitivity = 0.3f;
    bool canZoom = true, zoomIsBlock = false, canJumpZoom = false, fpZoomForTp = false;
    float unzoomXPosition = -0.02f, unzoomYPosition = 0.0127f, unzoomZPosition = 0;
    float zoomXPosition = -0.07f, zoomYPosition = 0.032f, zoomZPosition = 0;
    float backstabXPosition = -0.07f, backstabYPosition = 0.032f, backstabZPosition = 0;
    float crouchWalkYPosition = -0.01f, crouchYPosition = -0.005f, crouchXPosition = -0.005f;
    float walkYPosition = -0.008f, sprintXPosition = 0.075f, sprintYPosition = 0.0075f, sprintZPosition = 0;
    engine::Vec3 walkBobAngles{1}, walkBobPosition{1}, sprintBobAngles{1}, sprintBobPosition{1};
    engine::Vec3 zoomBobAngles{1}, zoomBobPosition{1}, crouchBobAngles{1}, crouchBobPosition{1};
    engine::Vec3 proneBobAngles{1}, proneBobPosition{1};
    float swayAmountUnzoomed = 1, swayAmountZoomed = 1, idleSwayAmt = 1, swimIdleSwayAmt = 1,
          zoomIdleSwayAmt = 1;
    float strafeSideUnzoom = 0.5f, strafeSideZoom = 0.2f, strafeSideSprint = 0.2f;
    float verticalDZUpper = 31, verticalDZLower = 12, horizontalDZ = 48;
    float blockDefenseAmt = 0.5f, blockCoverage = 0.45f;
    bool hitCancelsBlock = true, slomoBackstab = true, onlyBlockMelee = false, shootFromBlock = false;
    bool showAimingCrosshair = true, showZoomedCrosshair = false;
    bool PistolSprintAnim = false, verticalWeapon = false;
    int tpWeaponAnimType = 0;
    bool tpUseShotgunAnims = false, tpOffhandMeleeIsBash = false;
    float tpSwingTimeL = 0.14f, tpSwingTimeR = 0.25f;
    bool haveWeapon = false, cycleSelect = true, droppable = true, addsToTotalWeaps = true,
         dropWillDupe = false;
    engine::Ref<engine::Object> weaponDropObj;

    // --- scene links and links taken at start ------------------------------------------------
    engine::Ref<engine::Object> weaponMesh;  // the visible rifle model
    engine::Ref<engine::Object> shotOrigin;
    float shotOriginDist = 0.5f;
    engine::Ref<engine::Animator> PlayerModelAnim, tpPistolAnim, tpShotgunAnim, tpBowAnim;
    engine::Ref<engine::Object> mainCamTransform, playerObj, weaponObj;
    engine::Ref<engine::Animator> AnimatorComponent, WeaponAnimatorComponent, CameraAnimatorComponent;
    engine::Ref<kit::AmmoDisplay> AmmoText1, AmmoText2;
    std::vector<engine::Ref<engine::AudioSource>> aSources;
    engine::Ref<engine::AudioSource> firefx, otherfx, autoFireAsource1, autoFireAsource2;
    engine::Ref<engine::CapsuleCollider> capsule;
    engine::Ref<kit::ShooterPlayer> player;
    engine::Ref<kit::PlayerBody> body;
    engine::Ref<kit::IronSights> ironSights;
    engine::Ref<kit::WeaponManager> weaponManager;
    engine::Ref<kit::InputLayer> input;
    engine::Ref<kit::MouseLook> mouseLook;
    engine::Ref<kit::EffectsEmitter> effects;
    engine::Ref<kit::CameraControl> cameraControl;
    engine::Ref<kit::WeaponPivot> pivot;
    engine::Ref<kit::ObjectPool> pool;
    engine::Ref<engine::Object> playerCharacter;
    engine::Vec3 initialWeaponMeshScale{1}, weaponMeshInitalPos{0};
    bool thirdpersonState = false;
    engine::Vec3 origin{0};  // the shot origin, refreshed every frame

    // --- operations ---------------------------------------------------------------------
    void InitializeWeapon() override;
    void Fire();
    void PlayerAltAutoFireSources(double playTime);
    engine::Vec3 SprayDirection();
    void HitObject(const engine::RaycastHit& hit, engine::Vec3 directionArg, bool isSecondCast = false);
    void WeaponKick();
    bool CheckForReload() override;
    void CancelWeaponPull(bool neutralAnim) override;
    void CharactersCheck();

    // --- lifecycle ----------------------------------------------------------------------
    unsigned ticks() const override { return kUpdate | kLateUpdate; }
    void awake() override;
    void start() override;
    void update() override;
    void lateUpdate() override;
    void reflect(engine::Members& m) override;

    // Game time now, and since the scene was made (a reload waits 2 s after a load).
    static float now();
    float sinceSceneLoad() const;
    bool reloading() const;  // the Reload sequence runs

private:
    // set-up
    void linkKit();
    void linkAudioSources(bool initialize);
    void linkAmmoDisplays();
    void gatherMaterials();
    void linkMuzzle();
    // per-frame work, in its order
    void bookkeeping();
    void detectTutorialEnemy();
    void followThirdPerson();
    void refreshOrigin();
    void refreshAmmoDisplays();
    void reloadTriggers();
    void readiness();
    void setReady();
    void outOfAmmoClick();
    void fireModeButton();
    void resetFireString();
    void sprintAnimation();
    void soundPitches();
    void chooseMuzzleRenderer();
    void fadeFlashAndLight();
    void reloadButton();
    void pullAndRelease();
    void offhandMelee();
    void trigger();
    void burstContinuation();
    void smoothGunAngles();
    void weaponShading();
    void weaponLight();
    void roll();
    // firing helpers
    bool failsAmmoTests() const;
    bool failsUnderWater();
    bool failsReloadInterplay() const;
    void takeClock();
    void castShotRay(engine::Vec3 eye, float d1, float d2);
    void castHitScan(engine::Vec3 eye, float d2);
    void hitWithWaterRay(const engine::RaycastHit& hit, engine::Vec3 dirArg);
    void meleeCast();
    void launchProjectile(float d2);
    void playSwing();
    void abortReloadBookkeeping();
    void completeMagazineAtOnce();
    void refillMagazine();
    void loadCartridgeStep(int n);
    void trigger(engine::Animator* a, const char* name) const;
    bool riflePlayedEnough() const;
    bool thirdPerson() const;
    bool zoomed() const;
    bool fireHeld() const;
    // timed sequences
    engine::Sequence FireOneShot();
    engine::Sequence Reload();
    engine::Sequence MuzzFlash();
    engine::Sequence BarrelSmoke();
    engine::Sequence EmitTracers(engine::Vec3 tracerDirection);
    engine::Sequence SpawnShell();
    engine::Sequence waitSoundOn();

    float sceneLoadTime_ = 0;
    float flashAlpha_ = 0;
    bool offhandStroke_ = false;  // the running FireOneShot is an off-hand stroke
    unsigned shotsFired_ = 0;     // trigger pulls that went through, so a press knows whether it fired
};

}  // namespace game
