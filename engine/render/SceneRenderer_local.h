#pragma once
// The scene renderer's insides: shader sources, the constants that tune
// batching, shadows and the sky, and the small helpers its files share. Only
// engine/render/SceneRenderer*.cpp include this file.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/SceneRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Visuals.h"

namespace engine::render::detail {

// Shader sources (SceneRendererShaders.cpp). The lit fragment shader is
// built with SHADOWS defined as 0 (none), 1 (one filtered tap) or 2 (four).
extern const char* const kLitVs;
extern const char* const kLitFs;
extern const char* const kVertexLitVs;
extern const char* const kVertexLitFs;
extern const char* const kDepthVs;
extern const char* const kDepthFs;
extern const char* const kTubeVs;
extern const char* const kCopyDepthVs;
extern const char* const kCopyDepthFs;
extern const char* const kSkyVs;
extern const char* const kSkyFs;
// `surfaceUv(point, normal)`, put in the lit shaders where they say SURFACE_UV.
extern const char* const kSurfaceUv;

// The sky is smooth, so its colour is worked out at the corners of a coarse
// screen grid and blended across; only the sun's disc, a small quad, is
// shaded per pixel. A software rasteriser spends most of a frame in fragment
// shaders, and the sky is half the screen.
constexpr int kSkyColumns = 40, kSkyRows = 24;

// A mesh that has not changed for this many drawn frames is merged with the
// settled meshes around it; squares of this many metres make one batch.
constexpr int kSettleFrames = 30;
constexpr float kShadowStep = 4;  // metres the shadowed square moves by
constexpr float kCellSize = 48;
// A mesh drawn on its own whose bounding sphere is under this many pixels
// (shadow texels) in radius is left out: it could light a pixel now and then,
// and only flicker. Under kCoarsePixels a round shape takes its coarse mesh
// (eight slices), under kMediumPixels its medium one (twelve).
constexpr float kTinyPixels = 0.3f;
constexpr float kCoarsePixels = 10;
constexpr float kMediumPixels = 30;

using Plane = SceneRenderer::Plane;

// A mesh that spans more than a batch's square of the ground and is flat
// (the ground itself, a long road): everything stands on it, so drawn after
// the rest it is shaded only where it shows. Merged in with a square's
// buildings and sorted by its near edge, it went first and was shaded under
// all of them (through the scope twice the lens's pixels).
inline bool groundLike(const Mat4& model, const MeshData& mesh) {
    Vec3 lo(INFINITY), hi(-INFINITY);
    for (int i = 0; i < 8; ++i) {
        Vec3 corner((i & 1) ? mesh.boundsMax.x : mesh.boundsMin.x,
                    (i & 2) ? mesh.boundsMax.y : mesh.boundsMin.y,
                    (i & 4) ? mesh.boundsMax.z : mesh.boundsMin.z);
        Vec3 w = Vec3(model * Vec4(corner, 1));
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
    float across = std::max(hi.x - lo.x, hi.z - lo.z);
    return across > kCellSize && hi.y - lo.y < across * 0.05f;
}

inline std::array<Plane, 6> frustumPlanes(const Mat4& m) {
    std::array<Plane, 6> out;
    auto row = [&](int r) { return Vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
    Vec4 planes[6] = {row(3) + row(0), row(3) - row(0), row(3) + row(1),
                      row(3) - row(1), row(3) + row(2), row(3) - row(2)};
    for (int i = 0; i < 6; ++i) {
        float len = glm::length(Vec3(planes[i]));
        out[i] = Plane{Vec3(planes[i]) / len, planes[i].w / len};
    }
    return out;
}

// The planes of the part of a view between `lo` and `hi` (in its
// normalised device coordinates, -1 to 1): what lies outside them cannot
// reach that part of the picture.
inline std::array<Plane, 6> partPlanes(const Mat4& viewProj, Vec2 lo, Vec2 hi) {
    Mat4 crop = glm::scale(Mat4(1), Vec3(2.f / (hi.x - lo.x), 2.f / (hi.y - lo.y), 1)) *
                glm::translate(Mat4(1), Vec3(-(lo + hi) * 0.5f, 0));
    return frustumPlanes(crop * viewProj);
}

// The most a placement stretches any axis: a bounding sphere's radius grows by it.
inline float scaleOf(const Mat4& model) {
    return std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
}

inline bool outsideOf(const std::array<Plane, 6>& planes, Vec3 center, float radius) {
    for (const Plane& pl : planes)
        if (glm::dot(pl.n, center) + pl.d < -radius) return true;
    return false;
}

// The radius in pixels (shadow texels) of a bounding sphere `distance` away.
inline float pixelRadius(float radius, float distance, const SceneRenderer::View& v) {
    float pixels = radius * v.pixelsPerMetre;
    if (v.orthographic) return pixels;
    return distance > radius ? pixels / distance : INFINITY;
}

inline bool layerVisible(unsigned mask, int layer) {
    return layer >= 0 && layer < 32 && (mask & (1u << layer));
}

inline Vec4 materialColor(const MeshRenderer& r) {
    Vec4 c = toVec4(r.color);
    // The particle-style tint doubles: a grey tint of 0.5 leaves the colour as it is.
    auto it = r.colorProperties.find("_TintColor");
    if (it != r.colorProperties.end()) c = glm::min(c * toVec4(it->second) * 2.f, Vec4(1));
    return c;
}

inline Light* sunOf(const std::vector<Scene*>& scenes) {
    for (auto it = scenes.rbegin(); it != scenes.rend(); ++it)
        for (Light* l : (*it)->findComponents<Light>())
            if (l->enabled() && l->kind == Light::Kind::Directional) return l;
    return nullptr;
}

inline const Environment& environmentOf(const Scene& s) {
    static const Environment kDefault;
    const Environment* e = s.findSystem<Environment>();
    return e ? *e : kDefault;
}

}  // namespace engine::render::detail
