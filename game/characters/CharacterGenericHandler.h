#pragma once
// The controller of every scripted person of a mission: targets, guards,
// riflemen, informants. It plays the person's animation state, walks or runs
// it along its path toward its destination, applies the mission's rule on
// arrival (most often: the target escaped and the mission is lost), reacts to
// the alarm (people flee, riflemen run to their posts or open fire), flickers
// a rifleman's muzzle flash while he shoots, and carries out the death:
// sound, ragdoll release, target count, hiding the body.
//
// Others write `dead` (an instant kill) or take from `health` (the bullet
// camera); the objective checks read `dead`. The controller does not hurt the
// player: that is the mission manager's, driven by the same alarm flag.
//
// Sections: fields - lifecycle - the frame's steps - arrival rules - state
// behaviour - death - timed sequences.
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/audio/Audio.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/time/Sequence.h"

namespace game {

class ArrowManager;
class BezierMover;
class RagDollActivator;

class CharacterGenericHandler : public engine::Component {
    SNIPER_COMPONENT(CharacterGenericHandler)
public:
    static constexpr float kStartHealth = 100;
    static constexpr float kStateFade = 0.25f;   // seconds of every state cross-fade
    static constexpr float kArrivalFade = 0.3f;  // seconds of the arrival cross-fades (missions 14 to 16)
    static constexpr float kWalkSpeed = 1;       // path speeds, metres a second
    static constexpr float kRunSpeed = 1.5f;
    static constexpr float kFlashMin = 0.05f;  // seconds a muzzle flash is on or off, drawn uniformly
    static constexpr float kFlashMax = 0.1f;
    static constexpr float kFailDelay = 1;  // seconds from the explosion to the failure (missions 4, 11)
    static constexpr float kDestinationDelay = 2;  // seconds at the bomb before the second destination counts
    static constexpr float kFreezeDelay = 3;       // seconds from death until ragDollDie is enabled
    static constexpr float kHideDelay = 6;         // seconds from death until the body is hidden

    // How near its destination a person of this class and soldier type must
    // come for the arrival rule of `mission` to act, in metres; 0 where the
    // mission has no arrival rule for such a person. The rules below use it,
    // and the mission loader checks every path against it.
    static float arrivalRadius(int mission, int characterClass, const std::string& soldierType);

    // Seconds until this person, at his present speed, comes near enough to
    // his destination to lose the mission; infinity while he cannot (he
    // stands, is dead, or his arrival loses nothing). The HUD warns by it.
    float secondsToLosingArrival() const;

    // --- fields, in the order of the scene data --------------------------------------------
    int characterClass = 1;  // 1 a person without a rifle, 2 a rifleman; other values: no state behaviour
    engine::Ref<BezierMover> thisMover;            // own path follower, taken at start
    engine::Ref<engine::Animation> thisAnimation;  // own clips, taken at start
    engine::Ref<engine::Object> blood;             // not read
    engine::Ref<engine::Object> bloodPoint;        // not read
    float health = kStartHealth;                   // hit points; a bullet-camera hit takes 100
    bool dead = false;                             // set by a killing shot, or here once health reaches 0
    engine::Ref<engine::Object> destination;       // the point walked to; without it no arrival rules run
    // Behaviour state: "idle", "talking", "running", "walking", "work", "shoot"; "" after death.
    std::string releventState;
    engine::Ref<engine::Object> thisRagdoll;       // not read
    engine::Ref<engine::Object> lookingDirection;  // the point a shooting rifleman faces
    engine::Ref<engine::Object> muzzleFlash;       // a rifleman's muzzle flash, flickered while shooting
    std::string soldierType;                       // "runner" or "stopper": a rifleman's alarm reaction
    float distance = 0;                            // metres to the current destination, every frame
    bool once = false;                             // the death has been carried out
    engine::Ref<engine::Object> destination2;      // second destination; once set, distance is measured to it
    engine::Ref<engine::Object> gun;               // not read
    engine::Ref<engine::AudioSource> irraleventSounds;  // plays the death sound
    engine::AudioClipPtr deathSound;                    // played once at death
    engine::AudioClipPtr bulletSound;                   // not read
    engine::Ref<ArrowManager> thisArrowManager;         // own HUD marker, taken at start
    engine::Ref<RagDollActivator> ragDollDie;           // own, taken at start; enabled 3 s after death
    bool onceChecker = true;  // the marker has not yet been hidden for the rifle front end's last bullet
    bool onceAllow = true;    // the marker has not yet been shown at mission start

    // --- shared flags (start values; resetSharedFlags restores them) ---
    static inline bool ragDollActivated = false;  // a ragdoll has just been released

    engine::Ref<engine::CapsuleCollider> mainCapsule;  // the living body's collider, disabled at death
    std::vector<engine::Ref<engine::Rigidbody>>
        bodies;  // the ragdoll's bones, all below the person, at start

    // --- lifecycle --------------------------------------------------------------------------
    unsigned ticks() const override { return kUpdate; }
    void start() override;
    void update() override;
    void reflect(engine::Members& m) override;

    // --- the rules, by the names the scene data and tests use ------------------------------
    void MovementBehaviour();
    void CharacterClassesBehaviour();

    // --- timed sequences --------------------------------------------------------------------
    engine::Sequence SoldierShooting();
    engine::Sequence FailingRoutine();
    engine::Sequence DestinationChanging();
    engine::Sequence waitDead();
    engine::Sequence waitDead2();

private:
    // The frame's steps, in order.
    void showMarkerAtMissionStart();
    void hideMarkerForLastBullet();
    void hideMarkerOnPause();
    void measureDistance();
    void alarmReaction();
    void carryOutDeath();

    // The bomb carrier's arrival rule (missions 4 and 11).
    void bombMissionRules(float radius);
    // Pieces the rules are written in.
    // A person already shot reaches nothing: the shot came first.
    bool arrived(float radius) const { return radius > 0 && distance <= radius && !dead && health > 0; }
    void stopMover();
    void moveOn(float speed);
    void fail();
    void crossFade(const char* clip, float seconds = kStateFade);
    void faceMainCamera();
    void faceLookingDirection();
    void faceHorizontally(const engine::Vec3& point);
    void startMuzzleFlicker();
    void releaseRagdoll();
    void disableParts();
};

}  // namespace game
