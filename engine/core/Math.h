#pragma once
// Vector maths for the whole game, on GLM.
//
// Space: Y is up, +Z is forward, +X is right (left-handed as seen on screen).
// Angles are degrees. Euler angles (x pitch, y yaw, z roll) apply roll, then
// pitch, then yaw; positive pitch looks down, positive yaw turns right.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

inline constexpr float kDeg2Rad = 0.017453292519943295f;
inline constexpr float kRad2Deg = 57.29577951308232f;

// Rotation from Euler angles in degrees: yaw * pitch * roll.
Quat quatFromEuler(const Vec3& eulerDegrees);
// Euler angles in degrees, each in [0, 360), the inverse of quatFromEuler.
Vec3 eulerFromQuat(const Quat& q);
Quat angleAxis(float degrees, const Vec3& axis);
// Rotation that turns +Z to `forward` with `up` kept as close to +Y as it can.
Quat lookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
// Keeps an angle in degrees within [0, 360).
float wrapAngle360(float degrees);
// Keeps an angle in degrees within (-180, 180].
float wrapAngle180(float degrees);
float moveTowards(float current, float target, float maxDelta);
float lerpAngle(float a, float b, float t);
float clamp01(float v);
float inverseLerp(float a, float b, float v);
Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDelta);
Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees);
float angleBetween(const Quat& a, const Quat& b);  // degrees
float angleBetween(const Vec3& a, const Vec3& b);  // degrees

}  // namespace engine
