#pragma once
// The projectile of the sniper view's kill shot. The aim ray spawns a copy of
// its template when a person is shot in single-target mode. The player's
// camera and HUD go dark; a chase camera riding with the bullet shows it fly
// in extreme slow motion toward a marker fixed to the victim; at impact an
// effect camera looks at the victim while the effects play at half speed.
// After `deathTime` scaled seconds everything is restored and the whole
// template removes itself.
//
// The impact takes 100 health from the victim, tells the view to reload
// (`Player_Controller.detected` = 2) and marks head shots for the mission
// manager (`Raycasting.headShot`). Of its two routes - the marker reached
// (proximity) or a collider touched (collision) - only the first one runs.
//
// The template: a root holding the bullet (this component, a kinematic
// rigid body, a box collider, the travelling sound, the spinning mesh, the
// trail) with the chase camera and the effect camera riding on it.
//
// Sections: fields - lifecycle - the frame's steps - the impacts - pieces.
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Math.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Visuals.h"
#include "engine/time/Sequence.h"

namespace game {

class Action_Bullet : public engine::Component {
    SNIPER_COMPONENT(Action_Bullet)
public:
    static constexpr float kFlightSpeed = 50;          // world units a second (scaled time)
    static constexpr float kStartScale = 0.0005f;      // time scale as the bullet leaves
    static constexpr float kFlightScale = 0.5f;        // the ramp's ceiling
    static constexpr float kRampWait = 0.0005f;        // scaled seconds before each ramp step acts
    static constexpr float kCloseRange = 5;            // world units from the marker: the last metres
    static constexpr float kCloseScale = 0.05f;        // time scale over the last metres
    static constexpr float kImpactRange = 0.2f;        // world units from the marker: the proximity impact
    static constexpr float kKillViewScale = 0.5f;      // time scale of the kill view
    static constexpr float kKillViewCreep = 0.00001f;  // added to the time scale each frame of the kill view
    static constexpr float kKillViewTime = 1.5f;       // scaled seconds the kill view lasts
    static constexpr float kDamage = 100;              // health taken from the victim
    static constexpr float kSpinPerFrame = 67;         // degrees of spin a frame, in flight

    // --- fields, in the order of the scene data --------------------------------------------
    engine::Ref<engine::Object> mainCamera;     // the chase camera riding with the bullet
    engine::Ref<engine::AudioSource> headShot;  // head-shot sound, on the object tagged "headshot"
    engine::Ref<engine::Camera> effectCam;      // kill camera, switched on at impact
    engine::Ref<engine::Object> Camera;         // the player's view camera, the object tagged "MainCamera"
    engine::Ref<engine::Object> Canvas;         // the HUD, the object tagged "canvas"
    engine::Ref<engine::Object> touchUi;        // the touch controls ("touch"), off during the flight
    float speed = kFlightSpeed;                 // flight speed; 0 after impact
    engine::Ref<engine::Object> targetParent;   // the victim the marker rides on
    engine::Ref<engine::Object> target;         // homing marker ("target"); cleared at impact
    std::string impactEffect;                   // template spawned once at impact
    std::string bloodeffect;                    // template spawned twice at impact
    engine::Ref<engine::Object> bulletCamera;   // not read
    engine::Ref<engine::Object> bulletMesh;     // the visible bullet: spun in flight, hidden at impact
    engine::Ref<engine::Object> deadBody;       // not read
    bool slowMo = false;                        // the half-speed kill view has begun
    float deathTime = kKillViewTime;            // scaled seconds of kill view left
    float distance = 0;                         // bullet to marker, world units
    bool once = false;                          // the effect camera has been aimed
    bool hole = false;                          // not read
    bool bulletStop = false;                    // not read

    // --- shared flags (start values; resetSharedFlags restores them) ---
    static inline int collisions = 0;    // bullet-camera flight state; not read
    static inline bool lunMera = false;  // bullet-camera flight state; not read
    static inline bool trueHit = false;  // the bullet reached its victim
    static inline engine::Ref<engine::Object>
        hitVictim;  // what the bullet hit; the effect camera looks at it

    bool lul = false;                              // not read
    int camRandom = 1;                             // 1 or 2, drawn at start; not read
    bool collided = false;                         // the bullet has hit
    std::string bulletHole;                        // not read
    bool handBrake = false;                        // while false the bullet flies
    engine::Ref<engine::AudioSource> woodImpact;   // not read
    engine::AudioClipPtr wood;                     // not read
    engine::Ref<engine::MeshRenderer> bulletBack;  // bullet material: main colour from the colour pair
    engine::Ref<engine::LineRenderer> trailColor;  // trail: its tint ("_TintColor") from the colour pair
    engine::Color orange{1, 0.55f, 0.1f, 1}, blue{0.2f, 0.55f, 1, 1}, red{1, 0.15f, 0.1f, 1};  // bullet
    engine::Color tOrange{1, 0.7f, 0.3f, 0.6f}, tblue{0.4f, 0.7f, 1, 0.6f},
        tRed{1, 0.35f, 0.3f, 0.6f};                   // trail
    int rando = 1;                                    // colour pair: 1 orange, 2 blue, 3 red
    engine::Ref<engine::AudioSource> travelingSound;  // flight sound, own; stopped at impact
    bool init = false;                                // the time-scale ramp has finished
    engine::Ref<engine::BoxCollider> thisCol;         // own collider, disabled at impact
    engine::Ref<engine::Object> noScopePanel;         // the normal HUD panel (child 0 of child 2 of the HUD)
    bool onceee = false;                              // not read
    bool dfauq = false;                               // the marker has been released from the victim

    void ChangingBulletColor();
    void SastaCollision();  // the impact by proximity: the marker was reached

    // --- lifecycle --------------------------------------------------------------------------
    unsigned ticks() const override { return kUpdate; }
    void awake() override;
    void start() override;
    void update() override;
    void onCollisionEnter(const engine::Collision& c) override;
    void reflect(engine::Members& m) override;

    // --- timed sequences --------------------------------------------------------------------
    engine::Sequence RampStep();

private:
    // The frame's steps, in order.
    void measureDistance();
    void homeOnMarker();
    void slowDownForTheLastMetres();
    void impactWhenMarkerReached();
    void watchVictim();
    void fly();
    void aimEffectCameraOnce();
    void runKillView();
    void restoreAndRemove();

    // The impacts.
    void impactCommon();
    void damage(engine::Object* victim);
    void playHeadShotSound();

    // Pieces.
    void releaseMarker();
    void faceMarker();
    void lookAtVictim();
    bool effectCameraOn() const;
};

}  // namespace game
