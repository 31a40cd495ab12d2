#pragma once
// The hints of the first mission for the rifle front end: look for the enemy
// (with a hand showing the drag for the first 3 s), raise the scope, the
// target is confirmed (0.5 s), fire. Each step raises a request flag and
// waits for the report that the rifle or the kit's input layer raises when
// the player has done it. Outside mission 1 it only shows the fire and scope
// buttons. Nothing is stored: it runs every time mission 1 is played.
#include "engine/physics/Physics.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace game {

class TutorialController : public engine::Component {
    SNIPER_COMPONENT(TutorialController)
public:
    // --- shared flags (start values; resetSharedFlags restores them) ---
    // Tutorial steps wanted (get*) and done (*Detected).
    static inline bool getEnemy = false;
    static inline bool getAim = false;
    static inline bool getFire = false;
    static inline bool enemyDetected = false;
    static inline bool aimDetected = false;
    static inline bool fireDetected = false;

    static constexpr float kHandTime = 3;         // seconds the drag hand shows
    static constexpr float kTargetedTime = 0.5f;  // seconds the "targeted" hint shows

    int levelNumber = 0;                                 // "currentmission" at start
    engine::Ref<engine::Object> mainTutorial;            // the overlay as a whole
    engine::Ref<engine::Object> aimEnemy;                // hint: look for the enemy
    engine::Ref<engine::Object> targeted;                // hint: the enemy is targeted
    engine::Ref<engine::Object> zoomGun;                 // hint: raise the scope
    engine::Ref<engine::Object> fireGun;                 // hint: fire
    engine::Ref<engine::Object> handanim;                // the hand showing the drag
    engine::Ref<engine::Object> touchRegion;             // the look-around touch area
    engine::Ref<engine::Object> fireB;                   // the fire button
    engine::Ref<engine::Object> zoomB;                   // the scope button
    engine::Ref<engine::BoxCollider> detectionCollider;  // not read

    unsigned ticks() const override { return kUpdate; }
    void start() override;
    void update() override;
    void reflect(engine::Members& m) override;

private:
    engine::Sequence stopHandAnim();
    engine::Sequence waitTarget();
};

}  // namespace game
