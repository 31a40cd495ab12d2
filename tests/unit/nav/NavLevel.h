#pragma once
// Small levels for the navigation tests: a flat ground and a few boxes.
#include <vector>

#include "engine/nav/Navigation.h"

namespace navtest {

// A square of ground `size` metres across, centred on the origin at height `y`,
// wound so that its upper side is walkable.
struct Ground {
    std::vector<engine::Vec3> vertices;
    std::vector<int> indices{0, 1, 2, 0, 2, 3};
    explicit Ground(float size, float y = 0) {
        const float h = size / 2;
        vertices = {{-h, y, -h}, {-h, y, h}, {h, y, h}, {h, y, -h}};
    }
};

// A box standing on the ground at (x, z): its footprint and height.
inline engine::NavBox standing(float x, float z, engine::Vec3 size, float yawDegrees = 0, float groundY = 0) {
    return {{x, groundY + size.y / 2, z}, size, engine::angleAxis(yawDegrees, {0, 1, 0})};
}

// Whether the point lies inside the box's footprint grown by `margin`, below its top.
inline bool insideFootprint(const engine::NavBox& box, engine::Vec3 p, float margin = 0) {
    const engine::Vec3 local = glm::inverse(box.rotation) * (p - box.center);
    const engine::Vec3 half = box.size * 0.5f + engine::Vec3(margin);
    return std::abs(local.x) < half.x && std::abs(local.z) < half.z && local.y < box.size.y * 0.5f - 0.01f;
}

inline float pathLength(const std::vector<engine::Vec3>& corners) {
    float length = 0;
    for (size_t i = 1; i < corners.size(); ++i) length += glm::distance(corners[i - 1], corners[i]);
    return length;
}

}  // namespace navtest
