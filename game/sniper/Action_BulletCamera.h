#pragma once
// Where the bullet camera's two cameras look from; looks only, the flight
// and its timing are Action_Bullet's.
//
// BulletChaseCamera rides just behind the bullet and, over its last metres,
// swings out to its side, so the player sees the bullet spin into the
// target side-on. KillCloseUp is the camera of the kill: from the moment it
// comes on it stands off to the side of the victim, at chest height, and
// follows the hips down as the body falls, edging in a little.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace game {

class Action_Bullet;

class BulletChaseCamera : public engine::Component {
    SNIPER_COMPONENT(BulletChaseCamera)
public:
    static constexpr float kSweepFrom = 6;     // metres from the marker where the swing starts
    static constexpr float kSweepTo = 0.6f;    // and where it is complete
    engine::Vec3 behind{0.06f, 0.05f, -0.4f};  // local to the bullet, looking along its flight
    engine::Vec3 beside{0.42f, 0.1f, 0.18f};   // local to the bullet, looking back at it

    engine::Ref<Action_Bullet> bullet;

    unsigned ticks() const override { return kLateUpdate; }
    void lateUpdate() override;
    void reflect(engine::Members& m) override;
    // 0 behind the bullet, 1 beside it, for a distance to the marker.
    static float sweepAt(float distance);
};

class KillCloseUp : public engine::Component {
    SNIPER_COMPONENT(KillCloseUp)
public:
    static constexpr float kStandOff = 3.4f;   // metres from the victim
    static constexpr float kEyeHeight = 1.3f;  // above the victim's feet
    static constexpr float kCreep = 0.35f;     // metres a real second toward the victim

    unsigned ticks() const override { return kLateUpdate; }
    void onEnable() override;
    void lateUpdate() override;

private:
    engine::Object* victimHips() const;
    bool placed_ = false;
    engine::Vec3 look_{0};
};

}  // namespace game
