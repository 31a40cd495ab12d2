#pragma once
// The aim ray of the sniper view. Every physics step it casts a ray from its
// own position along its own forward axis (it sits on the view camera, so the
// ray runs through the cross-hair), classifies the collider it meets by tag,
// tells the view whether the next shot launches the bullet camera, and
// resolves a pending shot (`Player_Controller.shootNow`):
//
//   - one target left, or a mission without a count: the bullet camera flies
//     to the hit point and does the damage (spawned in the next frame);
//   - two or more targets left: the person dies at once (its `dead` flag);
//   - a civilian ("pedestrian"): the civilian's `dead` flag;
//   - nothing at all: the alarm at once and again 0.2 s later.
//
// Sections: fields - lifecycle - the step's classification - the spawn.
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/time/Sequence.h"

namespace game {

class Raycasting : public engine::Component {
    SNIPER_COMPONENT(Raycasting)
public:
    static constexpr float kRange = 10000;      // world units the ray reaches
    static constexpr float kSpawnDrop = 0.4f;   // the bullet starts this far below the "bp" point
    static constexpr float kKillShotAlarm = 4;  // seconds from a bullet-camera shot to the alarm
    static constexpr float kMissAlarm = 0.2f;   // seconds from a miss to the second alarm

    // Targets per mission ("currentmission"); 0 for a mission without a count.
    static int targetsOf(int mission);

    // --- fields, in the order of the scene data --------------------------------------------
    std::optional<engine::RaycastHit> hit;  // the last ray's result (empty: it met nothing)

    // --- shared flags (start values; resetSharedFlags restores them) ---
    static inline bool shoot = false;                        // the last shot needs the bullet camera
    static inline engine::Vec3 target{0};                    // hit point of the last shot, world space
    static inline bool bodyShot = false;                     // the last shot hit a body collider
    static inline engine::Ref<engine::Object> targetparent;  // the person the last shot hit (empty: none)
    static inline bool headShot = false;                     // a head shot was made
    static inline int numberOfTargets = 0;  // targets left; at most 1 means single-target mode

    std::string bullet;                              // template of the bullet-camera projectile
    engine::Ref<engine::Object> instantiationPoint;  // spawn point, the object tagged "bp"
    engine::Vec3 temp{0};                            // copy of the last bullet-camera hit point
    float waitForChaos = 0;                          // seconds of the next ChaosHandler wait

    // The ray as the physics step casts it, now (the scripted marksman uses it too).
    std::optional<engine::RaycastHit> castAimRay();

    // Sets numberOfTargets from the mission's count (once, at start).
    void CharactersCheck();

    // --- lifecycle --------------------------------------------------------------------------
    unsigned ticks() const override { return kUpdate | kPhysicsStep; }
    void start() override;
    void fixedUpdate() override;
    void update() override;
    void reflect(engine::Members& m) override;

    // --- timed sequences --------------------------------------------------------------------
    engine::Sequence ChaosHandler();

private:
    // The step's classification, one rule a tag.
    void onPerson(const engine::RaycastHit& h);
    void onCivilian(const engine::RaycastHit& h);
    void raiseAlarmAfterMiss();
    // Tells the view what the cross-hair is on, unless a bullet-camera hit
    // still waits for the view's reload (state 2 is the view's to clear).
    static void setDetected(int state);
    void startChaosHandler(float seconds);
    // The spawn of the bullet camera.
    void spawnBullet();
};

}  // namespace game
