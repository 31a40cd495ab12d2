#pragma once
// Turns its object about the vertical to face the point under the player's
// finger (or the mouse pointer), smoothly: every frame the rotation blends a
// share of `rotationSpeed` x frame time of the way toward the wanted one.
// The pointer is projected through `cam` onto the plane at the object's
// height below the camera.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Visuals.h"

namespace game {

class CharacterRotating : public engine::Component {
    SNIPER_COMPONENT(CharacterRotating)
public:
    float rotationSpeed = 8;          // blend rate of the turn, per second
    engine::Ref<engine::Camera> cam;  // camera through which the pointer is projected

    unsigned ticks() const override { return kUpdate; }
    void update() override;
    void reflect(engine::Members& m) override;

    void RotateObject();
    // The world point seen at pixel `screen` (y down) that lies `depth`
    // metres in front of the camera along its view axis.
    static engine::Vec3 screenToWorldPoint(const engine::Camera& camera, engine::Vec2 screen, float depth);
};

}  // namespace game
