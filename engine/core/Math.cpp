/*
 * Builds rotations from angles or directions, takes them apart again, and moves numbers, vectors
 * and rotations step by step towards a target. quatFromEuler() and eulerFromQuat() share one
 * rotation order, so a change to one must be matched in the other. Angles go in and out in degrees
 * and become radians only around the trigonometric calls.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {

Quat angleAxis(float degrees, const Vec3& axis) {
    return glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axis));
}

Quat quatFromEuler(const Vec3& e) {
    return angleAxis(e.y, {0, 1, 0}) * angleAxis(e.x, {1, 0, 0}) * angleAxis(e.z, {0, 0, 1});
}

float wrapAngle360(float d) {
    float r = std::fmod(d, 360.f);
    if (r < 0) r += 360.f;
    // fmod keeps the sign, so -90 becomes 270 above. A tiny negative such as -1e-6 rounds to
    // exactly 360 when 360 is added; this brings it to 0.
    if (r >= 360.f) r -= 360.f;
    return r;
}

float wrapAngle180(float d) {
    float r = wrapAngle360(d);
    return r > 180.f ? r - 360.f : r;
}

Vec3 eulerFromQuat(const Quat& qin) {
    // Decompose R = Ry(yaw) * Rx(pitch) * Rz(roll).
    Quat q = glm::normalize(qin);
    glm::mat3 m = glm::mat3_cast(q);
    // m[col][row]; R row 1 col 2 = -sin(pitch)
    float sp = -m[2][1];
    // Rounding can leave the sine just past 1, where asin would give NaN.
    sp = std::clamp(sp, -1.f, 1.f);
    float pitch = std::asin(sp);
    float yaw, roll;
    // Near straight up or down the cosine of the pitch vanishes, and both arguments of each atan2
    // here with it, so the angles would be noise.
    if (std::abs(sp) < 0.99999f) {
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold roll into yaw.
        yaw = std::atan2(-m[0][2], m[0][0]);
        roll = 0;
    }
    return {wrapAngle360(pitch * kRad2Deg), wrapAngle360(yaw * kRad2Deg), wrapAngle360(roll * kRad2Deg)};
}

Quat lookRotation(const Vec3& forwardIn, const Vec3& upIn) {
    Vec3 f = glm::length(forwardIn) > 1e-6f ? glm::normalize(forwardIn) : Vec3(0, 0, 1);
    Vec3 r = glm::cross(upIn, f);
    // `up` runs along the view: +Z stands in for it. Looking straight up gives r = (-1, 0, 0). The
    // next fallback is for when that cross product vanishes too.
    if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(0, 0, 1), f);
    if (glm::length(r) < 1e-6f) r = Vec3(1, 0, 0);
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

float moveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float lerpAngle(float a, float b, float t) {
    // Takes the short way round: from 350 to 10 the difference -340 wraps to 20, so t = 0.5 gives
    // 360. The result is not wrapped.
    float delta = wrapAngle180(b - a);
    return a + delta * clamp01(t);
}

float clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}

float inverseLerp(float a, float b, float v) {
    return a == b ? 0.f : clamp01((v - a) / (b - a));
}

Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    Vec3 d = target - current;
    float len = glm::length(d);
    if (len <= maxDelta || len == 0.f) return target;
    return current + d / len * maxDelta;
}

float angleBetween(const Quat& a, const Quat& b) {
    // q and -q are the same rotation, hence the absolute value; the cap keeps acos within its
    // domain.
    float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.f);
    return 2.f * std::acos(d) * kRad2Deg;
}

float angleBetween(const Vec3& a, const Vec3& b) {
    float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-9f || lb < 1e-9f) return 0.f;
    return std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.f, 1.f)) * kRad2Deg;
}

Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float angle = angleBetween(from, to);
    if (angle <= maxDegrees || angle == 0.f) return to;
    return glm::slerp(from, to, maxDegrees / angle);
}

}  // namespace engine
