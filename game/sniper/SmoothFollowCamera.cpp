/*
 * Eases the camera's yaw and height towards its target in every update that has one, with the
 * camera's own transform as the only blend state: each pass starts from the yaw and height the
 * last one left.
 */
#include "game/sniper/SmoothFollowCamera.h"

#include <glm/common.hpp>

#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "game/mission/General.h"

namespace game {

void SmoothFollowCamera::update() {
    findTarget();
    if (target) follow(target->transform());
}

void SmoothFollowCamera::findTarget() {
    if (target) return;
    if (object().name == "FootballCamera")
        target = scene().findWithTag("ball");
    else if (General::allowGameStart)
        target = scene().findWithTag("Player");
}

void SmoothFollowCamera::follow(const engine::Transform& t) {
    const float dt = engine::Time::deltaTime();
    const float wantedYaw = t.eulerAngles().y;
    const float wantedHeight = t.position().y + height;
    const float yaw = engine::lerpAngle(transform().eulerAngles().y, wantedYaw, rotationDamping * dt);
    // At 0.02 s a frame and the default rate of 2 this closes 0.04 of the height gap; the clamp
    // keeps a long frame from overshooting.
    const float y = glm::mix(transform().position().y, wantedHeight, engine::clamp01(heightDamping * dt));
    // Only the eased yaw counts, not the target's pitch: at yaw 0 and distance 10 the camera's z
    // is the target's minus 10.
    engine::Vec3 place = t.position() - engine::quatFromEuler({0, yaw, 0}) * engine::Vec3(0, 0, 1) * distance;
    place.y = y;
    transform().setPosition(place);
    transform().lookAt(t.position());
}

void SmoothFollowCamera::reflect(engine::Members& m) {
    m.field("target", target);
    m.field("distance", distance);
    m.field("height", height);
    m.field("heightDamping", heightDamping);
    m.field("rotationDamping", rotationDamping);
    m.field("perspectiveZoomSpeed", perspectiveZoomSpeed);
    m.field("orthoZoomSpeed", orthoZoomSpeed);
    m.field("cameraTarget", cameraTarget);
}

}  // namespace game
