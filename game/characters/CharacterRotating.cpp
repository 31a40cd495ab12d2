/*
 * Turns an object toward the pointer by casting the pointer into the world through a camera and
 * blending the rotation toward the resulting yaw. Nothing is kept between frames except the
 * rotation itself.
 */
#include "game/characters/CharacterRotating.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/input/Input.h"
#include "engine/scene/Object.h"
#include "engine/time/Time.h"

namespace game {

void CharacterRotating::update() {
    RotateObject();
}

void CharacterRotating::RotateObject() {
    // Without a camera the object keeps its rotation.
    if (!cam) return;
    engine::Vec2 pointer = engine::Input::pointerPosition();
    engine::Vec3 here = transform().position();
    // This height difference serves as distance along the view axis, so the two agree only when
    // the camera looks straight down.
    float depth = cam->transform().position().y - here.y;
    engine::Vec3 w = screenToWorldPoint(*cam, pointer, depth);
    // The angle runs from the pointer to the object: a point straight toward +x gives 180 degrees,
    // hence a yaw of -180.
    float a = std::atan2(here.z - w.z, here.x - w.x);
    engine::Quat wanted = engine::quatFromEuler({0, -a * engine::kRad2Deg, 0});
    // At rate 8 a 0.05 s frame covers 0.4 of the turn; from 0.125 s on, the clamp prevents
    // overshoot.
    float t = engine::clamp01(rotationSpeed * engine::Time::deltaTime());
    transform().setRotation(glm::slerp(transform().rotation(), wanted, t));
}

engine::Vec3 CharacterRotating::screenToWorldPoint(const engine::Camera& camera, engine::Vec2 screen,
                                                   float depth) {
    const engine::Vec4& vp = camera.viewport;
    float width = engine::Screen::width() * vp.z, height = engine::Screen::height() * vp.w;
    // An empty viewport would divide by zero below.
    if (width <= 0 || height <= 0) return camera.transform().position();
    float left = engine::Screen::width() * vp.x;
    float top = engine::Screen::height() * (1 - vp.y - vp.w);  // viewports count from the bottom
    float nx = 2 * (screen.x - left) / width - 1;
    float ny = 1 - 2 * (screen.y - top) / height;
    float tanHalf = std::tan(camera.fieldOfView * 0.5f * engine::kDeg2Rad);
    engine::Vec3 local{nx * tanHalf * (width / height) * depth, ny * tanHalf * depth, depth};
    return camera.transform().position() + camera.transform().rotation() * local;
}

void CharacterRotating::reflect(engine::Members& m) {
    m.field("rotationSpeed", rotationSpeed);
    m.field("cam", cam);
}

}  // namespace game
