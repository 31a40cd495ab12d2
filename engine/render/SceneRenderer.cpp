#include "engine/render/SceneRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/EffectsDraw.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Visuals.h"

namespace engine::render {
namespace {

// ---- shaders -------------------------------------------------------------------
constexpr const char* kLitVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel, uNormalMat, uViewProj, uLightViewProj;
out vec3 vWorld; out vec3 vNormal; out vec4 vColor; out vec4 vLight;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = mat3(uNormalMat) * aNormal;
    vColor = aColor;
    vLight = uLightViewProj * w;
    gl_Position = uViewProj * w;
})";

// Built three times, with SHADOWS 0 (none), 1 (one filtered tap) or 2 (four
// taps). A software rasteriser runs both sides of every branch, so the
// choices that hold for a whole frame are made when the shader is compiled.
constexpr const char* kLitFs = R"(
in vec3 vWorld; in vec3 vNormal; in vec4 vColor; in vec4 vLight;
uniform vec4 uColor;
uniform vec3 uSunDir, uSunColor, uAmbient, uCamPos, uFogColor;
uniform float uFogDensity, uShadowTexel;
uniform int uUnlit;
uniform sampler2DShadow uShadowMap;
out vec4 frag;
float sunShadow(float facing) {
#if SHADOWS == 0
    return 1.0;
#else
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    float bias = mix(0.0025, 0.0008, facing);
#if SHADOWS == 1
    float lit = texture(uShadowMap, vec3(p.xy, p.z - bias));
#else
    // Four bilinear comparisons half a texel apart: a soft edge for 16 texels' worth.
    float h = 0.5 * uShadowTexel;
    float lit = 0.25 * (texture(uShadowMap, vec3(p.xy + vec2(-h, -h), p.z - bias)) +
                        texture(uShadowMap, vec3(p.xy + vec2(h, -h), p.z - bias)) +
                        texture(uShadowMap, vec3(p.xy + vec2(-h, h), p.z - bias)) +
                        texture(uShadowMap, vec3(p.xy + vec2(h, h), p.z - bias)));
#endif
    // Outside the map is lit.
    bool outside = any(lessThan(p.xy, vec2(0.0))) || any(greaterThan(p.xy, vec2(1.0))) || p.z > 1.0;
    return outside ? 1.0 : lit;
#endif
}
void main() {
    vec3 base = vColor.rgb * mix(vec3(1.0), uColor.rgb, vColor.a);
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float d = max(dot(n, uSunDir), 0.0);
    float sh = sunShadow(d);
    vec3 ambient = uAmbient * (0.8 + 0.2 * n.y);
    vec3 col = uUnlit == 0 ? base * (ambient + uSunColor * d * sh) : base;
    float dist = length(vWorld - uCamPos) * uFogDensity;
    col = mix(uFogColor, col, exp(-dist * dist));
    frag = vec4(col, uColor.a);
})";

// Low quality: sun and ambient light worked out at the vertices (the boxes
// are flat-shaded, so a face's corners agree), and only the fog, which
// changes across a wide ground quad, per pixel. No shadows at this level.
constexpr const char* kVertexLitVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel, uNormalMat, uViewProj;
uniform vec4 uColor;
uniform vec3 uSunDir, uSunColor, uAmbient, uCamPos;
uniform int uUnlit;
out vec3 vColor; out vec3 vFromCam;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vec3 base = aColor.rgb * mix(vec3(1.0), uColor.rgb, aColor.a);
    vec3 n = normalize(mat3(uNormalMat) * aNormal);
    float d = max(dot(n, uSunDir), 0.0);
    vec3 ambient = uAmbient * (0.8 + 0.2 * n.y);
    vColor = uUnlit == 0 ? base * (ambient + uSunColor * d) : base;
    vFromCam = w.xyz - uCamPos;
    gl_Position = uViewProj * w;
})";

constexpr const char* kVertexLitFs = R"(
in vec3 vColor; in vec3 vFromCam;
uniform vec4 uColor;
uniform vec3 uFogColor;
uniform float uFogDensity;
out vec4 frag;
void main() {
    float dist2 = dot(vFromCam, vFromCam) * (uFogDensity * uFogDensity);
    frag = vec4(mix(uFogColor, vColor, exp(-dist2)), uColor.a);
})";

constexpr const char* kDepthVs = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uModel, uLightViewProj;
void main() { gl_Position = uLightViewProj * uModel * vec4(aPos, 1.0); })";

constexpr const char* kDepthFs = R"(
void main() {})";

// The sky is smooth, so its colour is worked out at the corners of a coarse
// screen grid and blended across; only the sun's disc, a small quad, is
// shaded per pixel. A software rasteriser spends most of a frame in fragment
// shaders, and the sky is half the screen.
constexpr int kSkyColumns = 40, kSkyRows = 24;

constexpr const char* kSkyVs = R"(
uniform mat4 uInvViewProj;
uniform vec3 uCamPos, uZenith, uHorizon, uGround, uSunDir, uSunColor, uFogColor;
uniform int uColumns, uRows, uSunPass;
uniform vec4 uSunRect;  // the sun quad in NDC: centre, half size
out vec3 vColor; out vec3 vFar;
const ivec2 kCorner[6] = ivec2[6](ivec2(0, 0), ivec2(1, 0), ivec2(1, 1), ivec2(0, 0), ivec2(1, 1), ivec2(0, 1));
vec3 towards(vec2 ndc) {
    vec4 far = uInvViewProj * vec4(ndc, 1.0, 1.0);
    return far.xyz / far.w - uCamPos;
}
void main() {
    vec2 p;
    if (uSunPass == 1) {
        vec2 c = vec2(kCorner[gl_VertexID % 6]) * 2.0 - 1.0;
        p = uSunRect.xy + c * uSunRect.zw;
    } else {
        int cell = gl_VertexID / 6;
        ivec2 corner = ivec2(cell % uColumns, cell / uColumns) + kCorner[gl_VertexID % 6];
        p = vec2(corner) / vec2(uColumns, uRows) * 2.0 - 1.0;
    }
    vFar = towards(p);
    vec3 dir = normalize(vFar);
    // Near the horizon the sky meets the fogged distance, so the edge of the
    // world fades into it instead of showing a seam.
    vec3 col = dir.y > 0.0 ? mix(uHorizon, uZenith, pow(dir.y, 0.6))
                           : mix(uFogColor, uGround, min(1.0, -dir.y * 1.5) * 0.6);
    if (dir.y > 0.0) col = mix(uFogColor, col, smoothstep(0.0, 0.12, dir.y));
    float s = max(dot(dir, uSunDir), 0.0);
    col += uSunColor * (pow(s, 24.0) * 0.25);
    vColor = col;
    gl_Position = vec4(p, 1.0, 1.0);  // on the far plane: behind everything drawn
})";

constexpr const char* kSkyFs = R"(
in vec3 vColor; in vec3 vFar;
uniform vec3 uSunDir, uSunColor;
uniform int uSunPass;
out vec4 frag;
void main() {
    if (uSunPass == 0) {
        frag = vec4(vColor, 1.0);
        return;
    }
    float s = max(dot(normalize(vFar), uSunDir), 0.0);
    frag = vec4(uSunColor * (pow(s, 900.0) * 2.0), 1.0);  // added over the grid
})";

// ---- helpers -------------------------------------------------------------------------
using Plane = SceneRenderer::Plane;

std::array<Plane, 6> frustumPlanes(const Mat4& m) {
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

bool outsideOf(const std::array<Plane, 6>& planes, Vec3 center, float radius) {
    for (const Plane& pl : planes)
        if (glm::dot(pl.n, center) + pl.d < -radius) return true;
    return false;
}

bool layerVisible(unsigned mask, int layer) {
    return layer >= 0 && layer < 32 && (mask & (1u << layer));
}

Vec4 materialColor(const MeshRenderer& r) {
    Vec4 c = toVec4(r.color);
    // The particle-style tint doubles: a grey tint of 0.5 leaves the colour as it is.
    auto it = r.colorProperties.find("_TintColor");
    if (it != r.colorProperties.end()) c = glm::min(c * toVec4(it->second) * 2.f, Vec4(1));
    return c;
}

Light* sunOf(const std::vector<Scene*>& scenes) {
    for (auto it = scenes.rbegin(); it != scenes.rend(); ++it)
        for (Light* l : (*it)->findComponents<Light>())
            if (l->enabled() && l->kind == Light::Kind::Directional) return l;
    return nullptr;
}

const Environment& environmentOf(const Scene& s) {
    static const Environment kDefault;
    const Environment* e = s.findSystem<Environment>();
    return e ? *e : kDefault;
}

}  // namespace

SceneRenderer::SceneRenderer() = default;

void SceneRenderer::drop(GpuMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
    m = GpuMesh{};
}

SceneRenderer::~SceneRenderer() {
    for (auto& [k, m] : shapes_) drop(m);
    for (auto& [k, m] : named_) drop(m);
    for (auto& [k, b] : batches_) drop(b.gpu);
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteVertexArrays(1, &spriteVao_);
    glDeleteBuffers(1, &spriteVbo_);
    glDeleteFramebuffers(1, &shadowFbo_);
    glDeleteTextures(1, &shadowTex_);
}

bool SceneRenderer::init(std::string* error) {
    for (int i = 0; i < 3; ++i) {
        std::string fs = "#define SHADOWS " + std::to_string(i) + "\n" + kLitFs;
        if (!lit_[i].build("lit", kLitVs, fs, error)) return false;
    }
    if (!vertexLit_.build("vertex-lit", kVertexLitVs, kVertexLitFs, error)) return false;
    if (!depth_.build("shadow", kDepthVs, kDepthFs, error)) return false;
    if (!sky_.build("sky", kSkyVs, kSkyFs, error)) return false;
    if (!sprite_.build("sprite", kSpriteVs, kSpriteFs, error)) return false;
    glGenVertexArrays(1, &emptyVao_);
    glGenVertexArrays(1, &spriteVao_);
    glGenBuffers(1, &spriteVbo_);
    glBindVertexArray(spriteVao_);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
    setupEffectVertexLayout();
    glBindVertexArray(0);
    return true;
}

SceneRenderer::GpuMesh SceneRenderer::upload(const MeshData& data) {
    GpuMesh m;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
    m.count = static_cast<GLsizei>(data.indices.size());
    m.serial = ++uploads_;
    m.center = (data.boundsMin + data.boundsMax) * 0.5f;
    m.radius = glm::length(data.boundsMax - data.boundsMin) * 0.5f;
    return m;
}

const SceneRenderer::GpuMesh* SceneRenderer::meshFor(const MeshRenderer& r) {
    if (r.shape == MeshRenderer::Shape::Named) {
        auto it = named_.find(r.meshName);
        if (it != named_.end()) return it->second.count ? &it->second : nullptr;
        auto data = namedMesh(r.meshName);
        // An unknown name draws nothing (and is looked up only once).
        GpuMesh m;
        if (data) {
            m = upload(*data);
            m.data = std::make_shared<const MeshData>(std::move(*data));
        }
        return named_.emplace(r.meshName, m).first->second.count ? &named_[r.meshName] : nullptr;
    }
    int key = static_cast<int>(r.shape);
    auto it = shapes_.find(key);
    if (it == shapes_.end()) {
        MeshData data = shapeMesh(r.shape);
        GpuMesh m = upload(data);
        m.data = std::make_shared<const MeshData>(std::move(data));
        it = shapes_.emplace(key, std::move(m)).first;
    }
    return &it->second;
}

void SceneRenderer::ensureShadowMap(int size) {
    if (size == shadowSize_) return;
    shadowKnown_ = false;  // a new texture holds nothing yet
    if (!shadowFbo_) {
        glGenFramebuffers(1, &shadowFbo_);
        glGenTextures(1, &shadowTex_);
    }
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    GLint prev = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &prev);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(prev));
    shadowSize_ = size;
}

// A mesh that has not changed for this many drawn frames is merged with the
// settled meshes around it; squares of this many metres make one batch.
constexpr int kSettleFrames = 30;
constexpr float kShadowStep = 4;  // metres the shadowed square moves by
constexpr float kCellSize = 48;

void SceneRenderer::gather(const std::vector<Scene*>& scenes) {
    ++frame_;
    items_.clear();
    int order = 0;
    for (Scene* s : scenes)
        for (MeshRenderer* r : s->findComponents<MeshRenderer>()) {
            if (!r->enabled()) continue;
            const GpuMesh* mesh = meshFor(*r);
            if (!mesh) continue;
            const Mat4& model = r->transform().localToWorld();
            Vec4 color = materialColor(*r);
            int layer = r->object().layer;
            Track& t = tracks_[r];
            bool same = t.seen + 1 == frame_ && t.mesh == mesh && t.model == model && t.color == color &&
                        t.layer == layer && t.unlit == r->unlit && t.castShadows == r->castShadows;
            if (same) {
                t.settled++;
            } else {
                if (t.merged) t.mover = true;
                t.settled = 0;
                t.model = model;
                t.color = color;
                t.mesh = mesh;
                t.layer = layer;
                t.unlit = r->unlit;
                t.castShadows = r->castShadows;
            }
            t.seen = frame_;
            t.order = order++;
            bool merge = !t.mover && t.settled >= kSettleFrames && color.a >= 0.999f && mesh->data;
            if (t.merged && (!merge || !same)) {
                batches_[t.cell].dirty = true;
                t.merged = false;
            }
            if (merge && !t.merged) {
                Vec3 c = Vec3(model * Vec4(mesh->center, 1));
                t.cell = CellKey{layer, t.unlit, t.castShadows, static_cast<int>(std::floor(c.x / kCellSize)),
                                 static_cast<int>(std::floor(c.z / kCellSize))};
                t.merged = true;
                batches_[t.cell].dirty = true;
            }
            if (t.merged) continue;
            Item it;
            it.mesh = mesh;
            it.model = model;
            it.color = color;
            it.layer = layer;
            it.unlit = t.unlit;
            it.castShadows = t.castShadows;
            it.center = Vec3(model * Vec4(mesh->center, 1));
            float scale = std::max(
                {glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
            it.radius = mesh->radius * scale;
            items_.push_back(it);
        }
    // Renderers gone since the last frame (destroyed, disabled, out of the
    // live scenes) leave their batches.
    for (auto it = tracks_.begin(); it != tracks_.end();) {
        if (it->second.seen == frame_) {
            ++it;
            continue;
        }
        if (it->second.merged) batches_[it->second.cell].dirty = true;
        it = tracks_.erase(it);
    }
    std::vector<CellKey> dirty;
    for (auto& [key, b] : batches_)
        if (b.dirty) {
            b.members.clear();
            dirty.push_back(key);
        }
    if (!dirty.empty()) {
        for (auto& [r, t] : tracks_)
            if (t.merged) {
                Batch& b = batches_[t.cell];
                if (b.dirty) b.members.push_back(r);
            }
        for (const CellKey& key : dirty) {
            Batch& b = batches_[key];
            if (b.members.empty()) {
                drop(b.gpu);
                batches_.erase(key);
            } else {
                rebuild(b);
            }
        }
    }
    for (auto& [key, b] : batches_) {
        Item it;
        it.mesh = &b.gpu;
        it.layer = key.layer;
        it.unlit = key.unlit;
        it.castShadows = key.castShadows;
        it.members = static_cast<int>(b.members.size());
        it.placed = true;
        it.center = b.gpu.center;
        it.radius = b.gpu.radius;
        items_.push_back(it);
    }
    stats_.batches = static_cast<int>(batches_.size());
}

void SceneRenderer::rebuild(Batch& b) {
    // Members in scene order, so the same set always merges the same way.
    std::sort(b.members.begin(), b.members.end(), [this](const MeshRenderer* x, const MeshRenderer* y) {
        return tracks_.at(x).order < tracks_.at(y).order;
    });
    MeshData merged;
    for (const MeshRenderer* r : b.members) {
        const Track& t = tracks_.at(r);
        appendPlaced(merged, *t.mesh->data, t.model, Vec3(t.color));
    }
    drop(b.gpu);
    b.gpu = upload(merged);
    b.dirty = false;
}

void SceneRenderer::draw(const std::vector<Scene*>& scenes, Vec2 size, const RenderQuality& q, Vec4 shown) {
    if (shown.z <= 0 || shown.w <= 0) shown = Vec4(0, 0, size.x, size.y);
    stats_ = {};
    gather(scenes);
    std::vector<std::pair<Scene*, Camera*>> cams;
    for (Scene* s : scenes)
        for (Camera* c : s->findComponents<Camera>())
            if (c->enabled()) cams.push_back({s, c});
    std::stable_sort(cams.begin(), cams.end(),
                     [](auto& a, auto& b) { return a.second->depth < b.second->depth; });

    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y));
    glClearColor(0.05f, 0.05f, 0.06f, 1);  // nothing renders where no camera looks
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (auto& [scene, cam] : cams) drawCamera(scenes, *scene, *cam, size, q, shown);
}

void SceneRenderer::drawCamera(const std::vector<Scene*>& scenes, Scene& scene, Camera& cam, Vec2 size,
                               const RenderQuality& q, Vec4 shown) {
    stats_.cameras++;
    View v;
    v.scenes = &scenes;
    const Transform& t = cam.transform();
    Quat rot = t.rotation() * Quat(glm::radians(cam.viewKick));
    v.position = t.position();
    v.forward = rot * Vec3(0, 0, 1);
    v.right = rot * Vec3(1, 0, 0);
    v.up = rot * Vec3(0, 1, 0);
    v.view = glm::mat4_cast(glm::conjugate(rot)) * glm::translate(Mat4(1), -v.position);
    Vec4 vp = glm::clamp(cam.viewport, Vec4(0), Vec4(1));
    int px = static_cast<int>(vp.x * size.x), py = static_cast<int>(vp.y * size.y);
    int pw = std::max(1, static_cast<int>(vp.z * size.x)), ph = std::max(1, static_cast<int>(vp.w * size.y));
    float nearClip = std::max(0.01f, cam.nearClipPlane),
          farClip = std::max(nearClip + 0.01f, cam.farClipPlane);
    v.proj = glm::perspectiveLH_NO(glm::radians(std::clamp(cam.fieldOfView, 0.1f, 179.f)),
                                   static_cast<float>(pw) / static_cast<float>(ph), nearClip, farClip);
    v.viewProj = v.proj * v.view;
    v.planes = frustumPlanes(v.viewProj);
    v.mask = cam.cullingMask;
    if (Light* sun = sunOf(scenes)) {
        v.sunDir = -sun->transform().forward();
        v.sunColor = Vec3(sun->color.r, sun->color.g, sun->color.b) * sun->intensity;
        shadowsOn_ = sun->shadows && q.shadowMapSize > 0;
        softShadows_ = q.softShadows;
    } else {
        v.sunDir = glm::normalize(Vec3(-0.4f, 0.8f, -0.45f));
        v.sunColor = Vec3(0.9f);
        shadowsOn_ = false;
    }

    vertexLighting_ = q.vertexLighting && !shadowsOn_;
    if (shadowsOn_) drawShadows(scene, v, q);

    glViewport(px, py, pw, ph);
    // A scissored clear is slow on a software rasteriser: only cameras that
    // cover part of the screen use one.
    bool partial = px > 0 || py > 0 || pw < static_cast<int>(size.x) || ph < static_cast<int>(size.y);
    glScissor(px, py, pw, ph);
    if (partial) glEnable(GL_SCISSOR_TEST);
    if (cam.clearDepthOnly || cam.sky) {
        glClear(GL_DEPTH_BUFFER_BIT);
    } else {
        glClearColor(cam.background.r, cam.background.g, cam.background.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // The sky goes behind the opaque meshes, so only its uncovered pixels are
    // shaded, and before the see-through ones, which blend over it.
    bool sky = !cam.clearDepthOnly && cam.sky;
    // Only where the picture will be seen (the lens of a scope, say): clip
    // the drawing, after the whole-view clear, to that part of the view.
    int sx = std::max(px, static_cast<int>(shown.x)), sy = std::max(py, static_cast<int>(shown.y));
    int sx1 = std::min(px + pw, static_cast<int>(std::ceil(shown.x + shown.z))),
        sy1 = std::min(py + ph, static_cast<int>(std::ceil(shown.y + shown.w)));
    if (sx > px || sy > py || sx1 < px + pw || sy1 < py + ph) {
        glScissor(sx, sy, std::max(0, sx1 - sx), std::max(0, sy1 - sy));
        glEnable(GL_SCISSOR_TEST);
    }
    drawMeshes(scene, v, false, [&] {
        if (sky) drawSky(scene, v);
    });
    drawEffects(scene, v, q);
    glDisable(GL_SCISSOR_TEST);
}

void SceneRenderer::drawShadows(Scene& scene, const View& v, const RenderQuality& q) {
    ensureShadowMap(q.shadowMapSize);
    // A square of the world around where the camera looks, seen from the sun.
    const float radius = 70;
    Vec3 flat = v.forward;
    flat.y = 0;
    if (glm::length(flat) < 1e-3f) flat = Vec3(0, 0, 1);
    Vec3 center = v.position + glm::normalize(flat) * (radius * 0.6f);
    // In steps of a few metres, so the map stays put while the view turns a little.
    center = glm::round(center / kShadowStep) * kShadowStep;
    Vec3 up = std::abs(v.sunDir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    Mat4 lightView = glm::lookAt(center + v.sunDir * radius * 2.f, center, up);
    // Snap to whole texels so shadow edges do not crawl as the camera turns.
    float texel = 2 * radius / static_cast<float>(q.shadowMapSize);
    Vec4 origin = lightView * Vec4(0, 0, 0, 1);
    Vec2 snap = Vec2(std::round(origin.x / texel) * texel - origin.x,
                     std::round(origin.y / texel) * texel - origin.y);
    lightView = glm::translate(Mat4(1), Vec3(snap, 0)) * lightView;
    lightViewProj_ = glm::ortho(-radius, radius, -radius, radius, 0.1f, radius * 4.f) * lightView;
    View lightViewInfo = v;
    lightViewInfo.viewProj = lightViewProj_;
    lightViewInfo.planes = frustumPlanes(lightViewProj_);
    lightViewInfo.mask = ~0u;

    // The map is drawn again only when the light's view or a caster in it
    // changed; casters that merely moved are brought up to date every other
    // frame at most, which no one sees at these frame rates.
    uint64_t casters = 1469598103934665603ull;
    auto mix = [&](const void* data, size_t n) {
        const unsigned char* b = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) casters = (casters ^ b[i]) * 1099511628211ull;
    };
    for (const Item& it : items_) {
        if (!it.castShadows || it.unlit || it.color.a <= 0.001f || it.color.a < 0.999f) continue;
        if (outsideOf(lightViewInfo.planes, it.center, it.radius)) continue;
        mix(&it.mesh, sizeof it.mesh);
        // A rebuilt batch may get its old buffer names back: its serial is new.
        mix(&it.mesh->serial, sizeof it.mesh->serial);
        mix(&it.model, sizeof it.model);
    }
    bool sameLight = shadowKnown_ && lightViewProj_ == shadowLight_ && q.shadowMapSize == shadowSize_;
    bool sameCasters = casters == shadowCasters_;
    if (sameLight && (sameCasters || !shadowDrawnLast_)) {
        shadowDrawnLast_ = false;
        stats_.shadowReused = true;
        return;
    }
    shadowKnown_ = true;
    shadowLight_ = lightViewProj_;
    shadowCasters_ = casters;
    shadowDrawnLast_ = true;

    GLint prevFbo = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &prevFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, q.shadowMapSize, q.shadowMapSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.f);
    drawMeshes(scene, lightViewInfo, true);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(prevFbo));
}

void SceneRenderer::drawSky(Scene& scene, const View& v) {
    const Environment& env = environmentOf(scene);
    sky_.use();
    sky_.set("uInvViewProj", glm::inverse(v.viewProj));
    sky_.set("uCamPos", v.position);
    sky_.set("uZenith", Vec3(toVec4(env.skyZenith)));
    sky_.set("uHorizon", Vec3(toVec4(env.skyHorizon)));
    sky_.set("uGround", Vec3(toVec4(env.ground)));
    sky_.set("uSunDir", v.sunDir);
    sky_.set("uSunColor", v.sunColor);
    sky_.set("uFogColor", env.fog ? Vec3(toVec4(env.fogColor)) : Vec3(toVec4(env.skyHorizon)));
    sky_.set("uColumns", kSkyColumns);
    sky_.set("uRows", kSkyRows);
    sky_.set("uSunPass", 0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, kSkyColumns * kSkyRows * 6);
    // The sun's disc: where pow(cos, 900) still shows, about 6 degrees across.
    Vec4 c = v.viewProj * Vec4(v.position + v.sunDir * 100.f, 1);
    if (c.w > 0) {
        constexpr float kDiscRadians = 0.105f;
        float tanHalfY = 1.f / v.proj[1][1], tanHalfX = 1.f / v.proj[0][0];
        float half = std::tan(kDiscRadians);
        Vec2 centre = Vec2(c) / c.w, size(half / tanHalfX, half / tanHalfY);
        if (std::abs(centre.x) < 1 + size.x && std::abs(centre.y) < 1 + size.y) {
            sky_.set("uSunPass", 1);
            sky_.set("uSunRect", Vec4(centre, size));
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE, GL_ONE);
            glDrawArrays(GL_TRIANGLES, 0, 6);
            glDisable(GL_BLEND);
        }
    }
    glDepthMask(GL_TRUE);
}

void SceneRenderer::drawMeshes(Scene& scene, const View& v, bool shadowPass,
                               const std::function<void()>& beforeTransparent) {
    ShaderProgram& p = shadowPass          ? depth_
                       : vertexLighting_ ? vertexLit_
                                         : lit_[!shadowsOn_ ? 0 : softShadows_ ? 2 : 1];
    p.use();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    // Back faces are culled in the shadow pass too: closed meshes cast the
    // same shadow from their sunlit side, at half the fill.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    if (shadowPass) {
        p.set("uLightViewProj", lightViewProj_);
    } else {
        const Environment& env = environmentOf(scene);
        p.set("uViewProj", v.viewProj);
        p.set("uLightViewProj", lightViewProj_);
        p.set("uSunDir", v.sunDir);
        p.set("uSunColor", v.sunColor);
        p.set("uAmbient", Vec3(toVec4(env.ambient)));
        p.set("uCamPos", v.position);
        p.set("uFogColor", Vec3(toVec4(env.fogColor)));
        p.set("uFogDensity", env.fog ? env.fogDensity : 0.f);
        p.set("uShadowTexel", shadowSize_ ? 1.f / static_cast<float>(shadowSize_) : 0.f);
        p.set("uShadowMap", 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, shadowsOn_ ? shadowTex_ : 0);
    }
    struct Pending {
        const Item* item;
        float distance;
    };
    std::vector<Pending> opaque, transparent;
    opaque.reserve(items_.size());
    // Uniforms only change between draws that need it: merged batches share
    // one identity placement and a white material.
    const Item* last = nullptr;
    auto submit = [&](const Item& it) {
        bool sameModel = last && last->placed && it.placed;
        if (!sameModel) {
            p.set("uModel", it.model);
            if (!shadowPass) p.set("uNormalMat", it.placed ? Mat4(1) : glm::transpose(glm::inverse(it.model)));
        }
        if (!shadowPass && (!last || last->color != it.color || last->unlit != it.unlit)) {
            p.set("uColor", it.color);
            p.set("uUnlit", it.unlit ? 1 : 0);
        }
        glFrontFace(!it.placed && glm::determinant(glm::mat3(it.model)) < 0 ? GL_CCW : GL_CW);
        glBindVertexArray(it.mesh->vao);
        glDrawElements(GL_TRIANGLES, it.mesh->count, GL_UNSIGNED_INT, nullptr);
        stats_.meshes += it.members;
        stats_.drawCalls++;
        last = &it;
    };
    for (const Item& it : items_) {
        if (!layerVisible(v.mask, it.layer)) continue;
        if (shadowPass && (!it.castShadows || it.unlit)) continue;
        if (outsideOf(v.planes, it.center, it.radius)) {
            stats_.culled++;
            continue;
        }
        float alpha = it.color.a;
        if (alpha <= 0.001f) continue;
        if (alpha < 0.999f && !shadowPass) {
            transparent.push_back({&it, glm::length(it.center - v.position)});
            continue;
        }
        // Seen from the sun in the shadow pass, from the camera otherwise.
        float near = shadowPass ? -glm::dot(it.center, v.sunDir) : glm::length(it.center - v.position);
        opaque.push_back({&it, near - it.radius});
    }
    // Near to far, so that the software rasteriser skips hidden fragments early.
    std::sort(opaque.begin(), opaque.end(), [](auto& a, auto& b) { return a.distance < b.distance; });
    for (auto& o : opaque) submit(*o.item);
    if (beforeTransparent) {
        beforeTransparent();
        p.use();
        glEnable(GL_CULL_FACE);
        last = nullptr;
    }
    if (!transparent.empty()) {
        std::sort(transparent.begin(), transparent.end(),
                  [](auto& a, auto& b) { return a.distance > b.distance; });
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (auto& t : transparent) submit(*t.item);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glFrontFace(GL_CW);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
}

}  // namespace engine::render
