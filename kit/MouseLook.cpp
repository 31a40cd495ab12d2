/*
 * Keeps the view as two angles, yaw and pitch, and writes them to the pivot once per update. Drag
 * and recoil only change the angles; apply clamps the pitch, writes the rotation and remembers it.
 * That memory lets the next update notice a pivot turned by other code and adopt its pose instead
 * of overwriting it.
 */
#include "kit/MouseLook.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/scene/Visuals.h"
#include "engine/time/Time.h"
#include "kit/IronSights.h"

namespace kit {

using engine::Vec3;

float zoomedLookScale(float fov, float unzoomedFov) {
    // The 180 degree limit keeps the half angle below 90, where the tangent has no finite value.
    // As an example, 20 against 65 gives about 0.28.
    if (!engine::settings().zoomedLookScaling || fov >= unzoomedFov || fov <= 0 || unzoomedFov >= 180)
        return 1;
    return std::tan(fov * 0.5f * engine::kDeg2Rad) / std::tan(unzoomedFov * 0.5f * engine::kDeg2Rad);
}

void MouseLook::start() {
    if (camera)
        if (auto* sights = camera->get<IronSights>()) unzoomedFov = sights->normalFov;
    takeOuterTurns();
}

// Someone else turned the pivot (the mission's pose): look from there on.
void MouseLook::takeOuterTurns() {
    if (!pivot) return;
    engine::Quat q = pivot->transform().rotation();
    // A quaternion and its negative are the same rotation, hence the absolute value. The threshold
    // ignores differences below roughly 0.16 degrees, such as rounding.
    if (std::fabs(glm::dot(q, applied_)) > 0.999999f) return;
    Vec3 e = engine::eulerFromQuat(q);
    rotationX = engine::wrapAngle180(e.y);
    // Euler pitch is positive downwards while `inputY` is positive upwards, so the sign flips here
    // and again in apply.
    inputY = -engine::wrapAngle180(e.x);
    applied_ = q;
}

void MouseLook::update() {
    float dt = engine::Time::deltaTime();
    if (dt <= 0) return;
    // Outer turns come first so that this frame's drag and recoil add to the new pose.
    takeOuterTurns();
    drag();
    climb(dt);
    levelKick(dt);
    apply();
}

// The touch drag turns the view as reported, slower through the scope;
// dragging up looks up.
void MouseLook::drag() {
    if (touchArea.empty()) return;
    float k = sensitivity;
    if (camera)
        if (auto* cam = camera->get<engine::Camera>()) k *= zoomedLookScale(cam->fieldOfView, unzoomedFov);
    rotationX += engine::Input::axis(touchArea, "Horizontal") * k;
    inputY += engine::Input::axis(touchArea, "Vertical") * k;
}

// A share of the outstanding recoil every frame, so a string of shots climbs smoothly.
void MouseLook::climb(float dt) {
    // At 60 frames a second the share is 12 / 60 = 0.2, so 1 degree of recoil climbs 0.2 and
    // leaves 0.8. The cap at 1 stops a long frame from overshooting.
    float k = std::min(1.f, dt * climbRate);
    float dy = recoilY * k, dx = recoilX * k;
    recoilY -= dy;
    recoilX -= dx;
    inputY += dy;
    rotationX += dx;
}

void MouseLook::levelKick(float dt) {
    if (!camera) return;
    auto& t = camera->transform();
    t.setLocalRotation(
        glm::slerp(t.localRotation(), engine::Quat(1, 0, 0, 0), std::min(1.f, dt * kickRecovery)));
}

void MouseLook::apply() {
    inputY = std::clamp(inputY, -89.f, 89.f);
    if (!pivot) return;
    pivot->transform().setEulerAngles(Vec3(-inputY, rotationX, 0));
    applied_ = pivot->transform().rotation();
}

// Measures from the camera when there is one. A point 10 metres ahead and 10 up gives a pitch of
// 45 degrees; a point at the eye itself has no direction and changes nothing.
void MouseLook::lookAt(const Vec3& worldPoint) {
    if (!pivot) return;
    Vec3 from = camera ? camera->transform().position() : pivot->transform().position();
    Vec3 d = worldPoint - from;
    float flat = std::sqrt(d.x * d.x + d.z * d.z);
    if (flat < 1e-6f && std::fabs(d.y) < 1e-6f) return;
    rotationX = std::atan2(d.x, d.z) * engine::kRad2Deg;
    inputY = std::atan2(d.y, flat) * engine::kRad2Deg;
    apply();
}

void MouseLook::turn(float dx, float dy) {
    rotationX += dx * sensitivity;
    inputY += dy * sensitivity;
    apply();
}

void MouseLook::reflect(engine::Members& m) {
    m.field("dzAiming", dzAiming);
    m.field("rotationX", rotationX);
    m.field("inputY", inputY);
    m.field("recoilX", recoilX);
    m.field("recoilY", recoilY);
    m.field("climbRate", climbRate);
    m.field("kickRecovery", kickRecovery);
    m.field("sensitivity", sensitivity);
    m.field("unzoomedFov", unzoomedFov);
    m.field("touchArea", touchArea);
    m.field("pivot", pivot);
    m.field("camera", camera);
}

}  // namespace kit
