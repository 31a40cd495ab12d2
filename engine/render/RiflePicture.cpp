#include "engine/render/RiflePicture.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/MeshBuilder.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Visuals.h"

namespace engine::render {

Vec3 framedCameraPosition(const std::vector<Vec3>& points, const Quat& rotation, float fovY, float aspect,
                          float margin) {
    if (points.empty()) return Vec3(0);
    Vec3 centre(0);
    for (const Vec3& p : points) centre += p;
    centre /= static_cast<float>(points.size());
    // In the camera's own axes about the centre, a point (x, y, z) seen from
    // (sx, sy, -d) fits across while |x - sx| <= t (z + d), t the half
    // width's tangent. The nearest d that holds for every point puts sx half
    // way between the two extremes, a = max(x / t - z) and b = max(-x / t - z):
    // sx = t (a - b) / 2, d = (a + b) / 2. The same holds upright.
    float fill = std::clamp(1 - margin, 0.05f, 1.f);
    float ty = std::tan(glm::radians(std::clamp(fovY, 0.1f, 179.f)) / 2) * fill;
    float tx = ty * std::max(aspect, 1e-3f);
    Quat toCamera = glm::inverse(rotation);
    float lo = -std::numeric_limits<float>::max();
    float ax = lo, bx = lo, ay = lo, by = lo;
    for (const Vec3& p : points) {
        Vec3 q = toCamera * (p - centre);
        ax = std::max(ax, q.x / tx - q.z);
        bx = std::max(bx, -q.x / tx - q.z);
        ay = std::max(ay, q.y / ty - q.z);
        by = std::max(by, -q.y / ty - q.z);
    }
    float dx = (ax + bx) / 2, dy = (ay + by) / 2;
    float d = std::max(dx, dy);
    Vec3 offset(tx * (ax - bx) / 2, ty * (ay - by) / 2, -d);
    return centre + rotation * offset;
}

std::vector<Vec3> meshCorners(Scene& scene) {
    std::vector<Vec3> corners;
    for (MeshRenderer* r : scene.findComponents<MeshRenderer>()) {
        if (!r->enabled()) continue;
        std::optional<MeshData> mesh;
        if (r->shape == MeshRenderer::Shape::Named)
            mesh = namedMesh(r->meshName);
        else
            mesh = shapeMesh(r->shape);
        if (!mesh || mesh->vertices.empty()) continue;
        mesh->computeBounds();
        const Mat4& m = r->transform().localToWorld();
        for (int i = 0; i < 8; ++i) {
            Vec3 c(i & 1 ? mesh->boundsMax.x : mesh->boundsMin.x,
                   i & 2 ? mesh->boundsMax.y : mesh->boundsMin.y,
                   i & 4 ? mesh->boundsMax.z : mesh->boundsMin.z);
            corners.push_back(Vec3(m * Vec4(c, 1)));
        }
    }
    return corners;
}

std::vector<uint8_t> composeRiflePicture(const std::vector<uint8_t>& onBlack,
                                         const std::vector<uint8_t>& onWhite,
                                         const std::vector<std::vector<uint8_t>>& moreLights, int w, int h,
                                         int ss) {
    ss = std::max(ss, 1);
    const size_t bigW = static_cast<size_t>(w) * ss, bigSize = bigW * static_cast<size_t>(h) * ss * 4;
    std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4, 0);
    if (onBlack.size() < bigSize || onWhite.size() < bigSize) return out;
    for (const auto& light : moreLights)
        if (light.size() < bigSize) return out;
    const float samples = static_cast<float>(ss * ss);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float sum[4] = {0, 0, 0, 0};
            for (int j = 0; j < ss; ++j) {
                // Rows come up bottom first: row y of the picture is row h - 1 - y.
                size_t row = static_cast<size_t>(h - 1 - y) * ss + j;
                for (int i = 0; i < ss; ++i) {
                    size_t k = (row * bigW + static_cast<size_t>(x) * ss + i) * 4;
                    // Against black a pixel is (its colour x its coverage); against
                    // white the uncovered part shows white on top of that.
                    float seen = 0;
                    for (int c = 0; c < 3; ++c) seen += static_cast<float>(onWhite[k + c] - onBlack[k + c]);
                    float alpha = std::clamp(1 - seen / (3 * 255.f), 0.f, 1.f);
                    for (int c = 0; c < 3; ++c) {
                        float v = onBlack[k + c];
                        for (const auto& light : moreLights) v += light[k + c];
                        sum[c] += std::min(v / 255.f, alpha);
                    }
                    sum[3] += alpha;
                }
            }
            uint8_t* px = &out[(static_cast<size_t>(y) * w + x) * 4];
            for (int c = 0; c < 4; ++c)
                px[c] = static_cast<uint8_t>(std::lround(std::clamp(sum[c] / samples, 0.f, 1.f) * 255));
        }
    }
    return out;
}

}  // namespace engine::render
