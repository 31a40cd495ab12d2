#pragma once
// The kill-shot projectile of the rifle front end. The rifle spawns it at its
// muzzle point when the last target is hit; it flies in extreme slow motion
// toward a marker fixed to the hit point, kills the person on contact, pushes
// the falling ragdoll and gives normal time back. It is not removed: the kill
// ends the mission.
//
// Time scale: 0.002 at start, 0.008 in flight, 0.006 within 1 unit of the
// marker, 1 at impact, 0.06 for the ragdoll push 0.2 s later, 1 again after
// another 0.1 scaled seconds.
#include "engine/anim/Animation.h"
#include "engine/audio/Audio.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Visuals.h"
#include "engine/ui/Widgets.h"

namespace game {

class KillShotBullet : public engine::Component {
    SNIPER_COMPONENT(KillShotBullet)
public:
    // --- shared flags (start values; resetSharedFlags restores them) ---
    static inline bool headShot = false;  // the kill shot hit a head
    // Kept for the scene data and scripts, though no rule reads them: the
    // last shot direction, a marker cleared at start and one set at impact.
    static inline engine::Vec3 weaponLook{0};
    static inline bool zoomOut = false;
    static inline bool capsuleAllow = false;  // set at impact

    static constexpr float kStartSpeed = 0.00005f;  // units per frame at the start

    engine::Ref<engine::AudioSource> testSource;  // plays the shot sound at start
    engine::AudioClipPtr shotSound;
    engine::Ref<engine::Canvas> mainCanvas;      // the HUD, hidden during the flight
    float speed = kStartSpeed;                   // this frame's longest step toward the marker
    engine::Ref<engine::Object> bulletObj;       // the visible bullet
    engine::AudioClipPtr hurtSound;              // impact sound
    engine::Ref<engine::AudioSource> thisSound;  // plays the impact sound ("s")
    engine::Ref<engine::Object> target;          // homing marker ("target")
    engine::Ref<engine::Object> bloodEffect;     // presence check only
    float distance = 0;                          // bullet to marker
    engine::Ref<engine::Animator> bulletCamera;  // parameter "switch": the close-range camera move
    bool once = false;
    engine::Ref<engine::Object> mainCameraObject;    // "MainCamera"
    engine::Ref<engine::Object> weaponCameraObject;  // "ecam"
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<engine::Camera> weaponCamera;
    bool onceAnim = true;                             // the first flight frame has not yet run
    engine::Ref<engine::Object> cameraBullet;         // the camera that follows the bullet
    std::vector<engine::Ref<engine::Object>> bodies;  // not read

    unsigned ticks() const override { return kUpdate; }
    void start() override;
    void update() override;
    void onCollisionEnter(const engine::Collision& c) override;
    void reflect(engine::Members& m) override;

private:
    void hideMarkerOfEnemy();
    engine::Sequence waitRagdoll(engine::Ref<engine::Object> other);
    engine::Sequence waitTimeScale();
    engine::Ref<engine::Object> pushed_;  // what waitRagdoll pushes
};

}  // namespace game
