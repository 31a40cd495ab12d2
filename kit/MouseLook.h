#pragma once
// Mouse look: turns the look pivot (the object the view camera hangs on) by
// its yaw and pitch, turns the weapon's recoil accumulators into view climb,
// and eases the camera's own kick (its local rotation) back to level.
// Scripted marksmen and the touch drag set the angles through lookAt/turn.
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace kit {

// How much of a look drag turns the view at field of view `fov`, against
// `unzoomedFov` with the scope down: tan(fov / 2) / tan(unzoomedFov / 2), so
// that through the scope the picture moves about as far as the pointer does,
// as it does with the scope down. 1 at or above `unzoomedFov`, and always 1
// when the settings turn `zoomedLookScaling` off.
float zoomedLookScale(float fov, float unzoomedFov);

class MouseLook : public engine::Component {
    SNIPER_COMPONENT(MouseLook)
public:
    bool dzAiming = false;   // dead-zone aiming: the weapon moves inside the view before it turns
    float rotationX = 0;     // yaw, degrees
    float inputY = 0;        // vertical look angle, degrees, positive up (-89 .. 89)
    float recoilX = 0;       // yaw still to climb, degrees (the weapon adds to it)
    float recoilY = 0;       // pitch still to climb, degrees, positive up
    float climbRate = 12;    // fraction of the outstanding recoil climbed per second
    float kickRecovery = 8;  // how fast the camera's kick levels out, per second
    float sensitivity = 1;   // degrees per unit of drag (with the scope down)
    float unzoomedFov = 65;  // the camera's field of view with the scope down; a narrower one slows the drag
    std::string touchArea;   // the touch area whose "Horizontal" / "Vertical" axes turn the view ("" none)
    engine::Ref<engine::Object> pivot;   // turned by yaw and pitch
    engine::Ref<engine::Object> camera;  // the view camera below the pivot

    unsigned ticks() const override { return kUpdate; }
    void start() override;
    void update() override;
    void reflect(engine::Members& m) override;

    // Yaw and pitch that put a world point straight ahead of the pivot.
    void lookAt(const engine::Vec3& worldPoint);
    void turn(float dx, float dy);

private:
    void drag();
    void climb(float dt);
    void levelKick(float dt);
    void apply();
    void takeOuterTurns();
    engine::Quat applied_{1, 0, 0, 0};  // the pivot rotation written last
};

}  // namespace kit
