#pragma once
// Measures the mesh tests take of a built mesh.
#include <glm/geometric.hpp>

#include "engine/render/MeshBuilder.h"

namespace meshtest {

// Volume by the divergence theorem: positive when triangles face outward.
inline float signedVolume(const engine::render::MeshData& m) {
    double v = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        engine::Vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                     c = m.vertices[m.indices[i + 2]].position;
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return static_cast<float>(v);
}

}  // namespace meshtest
