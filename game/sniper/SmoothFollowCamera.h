#pragma once
// A third-person follow camera: trails its target at a fixed distance
// behind and height above it, easing its turn and its height changes.
// Without a target it follows the object tagged "ball" (when it is the
// "FootballCamera") or, once the mission has started, the "Player".
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace game {

class SmoothFollowCamera : public engine::Component {
    SNIPER_COMPONENT(SmoothFollowCamera)
public:
    engine::Ref<engine::Object> target;        // what the camera follows
    float distance = 10;                       // world units behind the target, horizontally
    float height = 5;                          // world units above the target
    float heightDamping = 2;                   // rate of the height blend, per second
    float rotationDamping = 3;                 // rate of the turn blend, per second
    float perspectiveZoomSpeed = 0.1f;         // not read
    float orthoZoomSpeed = 0.1f;               // not read
    engine::Ref<engine::Object> cameraTarget;  // not read

    unsigned ticks() const override { return kUpdate; }
    void update() override;
    void reflect(engine::Members& m) override;

private:
    void findTarget();
    void follow(const engine::Transform& t);
};

}  // namespace game
