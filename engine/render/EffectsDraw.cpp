/*
 * Turns a scene's sprites, lines and particles into one kind of textureless quad and draws them in
 * two batches. The collect functions append world-space triangles to a covering list or a
 * light-adding list, and the shape number stored in the vertices picks the branch of the fragment
 * shader that paints them. drawEffects gathers from the view's scenes first, then sets the GL
 * state, uploads and draws the covering batch before the additive one. Sizes pass through
 * atLeastPixels for lines and particles, so distant ones stay visible.
 */
#include "engine/render/EffectsDraw.h"

#include <algorithm>
#include <cstddef>

#include "engine/particles/Particles.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Visuals.h"

namespace engine::render {

// The shape travels as a float attribute, so 0.5 is added before the cut to int: 2.9999 still
// becomes 3. It is flat because a blend of two shape numbers would mean nothing. Positions arrive
// in world space, so no model matrix is needed.
const char* const kSpriteVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aShape;
uniform mat4 uViewProj;
uniform vec3 uCamPos;
out vec2 vUv; out vec4 vColor; flat out int vShape; out float vDist;
void main() {
    vUv = aUv; vColor = aColor; vShape = int(aShape + 0.5);
    vDist = length(aPos - uCamPos);
    gl_Position = uViewProj * vec4(aPos, 1.0);
})";

// p runs from -1 to 1 across the quad, so r is 1 at the middle of an edge and about 1.41 in a
// corner. Shape 0 matches no branch and stays a full square. Nearly clear pixels are discarded
// before the fog is worked out. Fog falls with the square of distance: at density 0.006 and 100 m,
// d is 0.6 and exp(-0.36) leaves about 70% of the effect's own colour.
const char* const kSpriteFs = R"(
in vec2 vUv; in vec4 vColor; flat in int vShape; in float vDist;
uniform vec3 uFogColor;
uniform float uFogDensity;
out vec4 frag;
float hash(vec2 p) { return fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453); }
void main() {
    vec2 p = vUv * 2.0 - 1.0;
    float r = length(p);
    float a = 1.0;
    vec3 col = vColor.rgb;
    if (vShape == 1) {                       // soft disc: smoke, dust, plain particles
        a = smoothstep(1.0, 0.2, r);
    } else if (vShape == 2) {                // muzzle flash: hot core and a star of rays
        float ang = atan(p.y, p.x);
        float rays = pow(abs(cos(ang * 3.0)), 12.0) * (1.0 - r);
        a = clamp(smoothstep(0.55, 0.0, r) + rays * 1.4, 0.0, 1.0);
        col = mix(col, vec3(1.0, 1.0, 0.85), smoothstep(0.35, 0.0, r));
    } else if (vShape == 3) {                // blood: a lumpy splat with droplets
        float ang = atan(p.y, p.x);
        float edge = 0.62 + 0.18 * sin(ang * 5.0) + 0.1 * sin(ang * 11.0 + 1.3);
        a = smoothstep(edge, edge - 0.12, r);
        vec2 cell = floor(vUv * 7.0);
        float drop = step(0.82, hash(cell)) * smoothstep(0.5, 0.2, length(fract(vUv * 7.0) - 0.5));
        a = max(a, drop * step(r, 1.0));
        col *= 0.75 + 0.25 * smoothstep(0.0, edge, r);
    } else if (vShape == 4) {                // spark: a bright streak along u
        a = smoothstep(1.0, 0.0, abs(p.y)) * smoothstep(1.0, 0.6, abs(p.x));
    } else if (vShape == 5) {                // trail: soft across with a paler core, fading towards the tail
        float across = abs(p.y);
        float core = smoothstep(0.45, 0.0, across);
        a = (0.6 * smoothstep(1.0, 0.0, across) + 0.4 * core) * vUv.x;
        col = mix(col, vec3(1.0), 0.5 * core);
    } else if (vShape == 6) {                // bullet hole: black core, a ragged ring of pale chips, soot round it
        float ang = atan(p.y, p.x);
        float chip = 0.62 + 0.2 * sin(ang * 7.0 + 0.7) * sin(ang * 3.0);
        float core = smoothstep(0.42, 0.32, r);
        float ring = smoothstep(chip + 0.08, chip - 0.04, r);
        float soot = smoothstep(1.0, 0.45, r) * 0.55;
        a = max(max(core, ring * 0.9), soot);
        col = mix(col * 0.25, col, ring * (1.0 - core));
        col = mix(col, vec3(0.02), core);
    } else if (vShape == 7) {                // dust: a lumpy, soft puff
        float ang = atan(p.y, p.x);
        float edge = 0.85 + 0.15 * sin(ang * 4.0 + vColor.a * 9.0);
        a = smoothstep(edge, 0.1, r);
    }
    a *= vColor.a;
    if (a <= 0.003) discard;
    if (uFogDensity > 0.0) {
        float d = vDist * uFogDensity;
        col = mix(uFogColor, col, exp(-d * d));
    }
    frag = vec4(col, a);
})";

// Names are compared exactly, so case matters. The result settles both the shader branch and,
// through additive(), the batch the quad joins.
EffectShape effectShapeFor(std::string_view n) {
    if (n == "flash" || n == "muzzle" || n == "muzzleflash") return EffectShape::Flash;
    if (n == "blood") return EffectShape::Blood;
    if (n == "spark") return EffectShape::Spark;
    if (n == "square") return EffectShape::Solid;
    if (n == "trail") return EffectShape::Trail;
    if (n == "hole") return EffectShape::Hole;
    if (n == "dust") return EffectShape::Dust;
    return EffectShape::SoftDisc;
}

// A quad of half size h covers 2 * h * pixelsPerMetre / depth pixels; solved for h, that gives the
// lower bound. With 1000 pixels per metre, a 3 pixel minimum and 300 m, the bound is 0.5 * 3 * 300
// / 1000 = 0.45 m, so a 0.05 m particle grows to that. Points level with or behind the camera keep
// their size, since no sensible pixel size exists there.
float atLeastPixels(float halfSize, float depth, float pixelsPerMetre, float minPixels) {
    if (depth <= 0 || pixelsPerMetre <= 0) return halfSize;
    return std::max(halfSize, 0.5f * minPixels * depth / pixelsPerMetre);
}

// A new glowing shape has to be listed here, or its quads land in the covering batch.
bool additive(EffectShape s) {
    return s == EffectShape::Flash || s == EffectShape::Spark;
}

// Two triangles share the diagonal v0 to v2, written out as six vertices because the draw uses no
// index buffer. drawEffects divides by that six to count quads. u grows along right and v along
// up, which the streak and trail shapes depend on.
void appendEffectQuad(std::vector<EffectVertex>& out, Vec3 c, Vec3 right, Vec3 up, Vec4 color,
                      EffectShape shape) {
    float k = static_cast<float>(shape);
    EffectVertex v0{c - right - up, {0, 0}, color, k}, v1{c + right - up, {1, 0}, color, k};
    EffectVertex v2{c + right + up, {1, 1}, color, k}, v3{c - right + up, {0, 1}, color, k};
    out.insert(out.end(), {v0, v1, v2, v0, v2, v3});
}

// The attribute numbers must match the layout locations in kSpriteVs. Each pointer call records
// the buffer bound at that moment in the bound vertex array, so both must be bound first.
// Refilling the same buffer later with glBufferData leaves this layout valid.
void setupEffectVertexLayout() {
    auto ptr = [](size_t off) { return reinterpret_cast<void*>(off); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(EffectVertex),
                          ptr(offsetof(EffectVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(EffectVertex), ptr(offsetof(EffectVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(EffectVertex), ptr(offsetof(EffectVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(EffectVertex), ptr(offsetof(EffectVertex, shape)));
}

namespace {

// The range test comes first because shifting a 32-bit value by a negative count or by 32 and more
// is undefined. Layer 3 tests bit 8 of the mask; a layer outside 0..31 is not drawn.
bool visible(unsigned mask, int layer) {
    return layer >= 0 && layer < 32 && (mask & (1u << layer));
}

// Billboards of every enabled sprite renderer.
void collectSprites(Scene& s, unsigned mask, Vec3 camRight, Vec3 camUp, std::vector<EffectVertex>& blend,
                    std::vector<EffectVertex>& add) {
    for (SpriteRenderer* sp : s.findComponents<SpriteRenderer>()) {
        if (!sp->enabled() || !visible(mask, sp->object().layer)) continue;
        const Transform& t = sp->transform();
        Vec3 scale = t.lossyScale();
        // A sprite that does not face the camera lies in its object's own plane. The object's
        // scale counts either way: size.x 2 at scale 1.5 gives a half extent of 1.5, so the quad
        // is 3 m wide.
        Vec3 right = sp->faceCamera ? camRight : t.right();
        Vec3 up = sp->faceCamera ? camUp : t.up();
        EffectShape shape = effectShapeFor(sp->sprite);
        appendEffectQuad(additive(shape) ? add : blend, t.position(), right * (sp->size.x * scale.x * 0.5f),
                         up * (sp->size.y * scale.y * 0.5f), toVec4(sp->color), shape);
    }
}

// Ribbons facing the camera along every line renderer's points, each end
// at least kMinLinePixels wide however far it is.
void collectLines(Scene& s, unsigned mask, Vec3 camPos, Vec3 camForward, float pixelsPerMetre,
                  std::vector<EffectVertex>& out) {
    // Depth is measured along the view direction, not as straight distance, because perspective
    // shrinks things by that depth.
    auto halfWidth = [&](const LineRenderer& l, Vec3 at) {
        return atLeastPixels(l.width * 0.5f, glm::dot(at - camPos, camForward), pixelsPerMetre,
                             kMinLinePixels);
    };
    for (LineRenderer* l : s.findComponents<LineRenderer>()) {
        if (!l->enabled() || !visible(mask, l->object().layer) || l->points.size() < 2) continue;
        size_t n = l->points.size();
        for (size_t i = 0; i + 1 < n; ++i) {
            Vec3 a = l->points[i], b = l->points[i + 1];
            Vec3 dir = b - a;
            // The side is square to both the segment and the line from its middle to the camera,
            // which turns the ribbon's flat face to the viewer. It shrinks to zero when the
            // segment has no length or points straight at the camera; such segments are skipped,
            // as normalizing them would give NaN.
            Vec3 side = glm::cross(dir, camPos - (a + b) * 0.5f);
            if (glm::length(side) < 1e-6f || glm::length(dir) < 1e-6f) continue;
            side = glm::normalize(side);
            // The two ends are widened separately, so a long line can be wider in metres at its
            // far end while keeping its minimum width in pixels.
            Vec3 sa = side * halfWidth(*l, a), sb = side * halfWidth(*l, b);
            Vec4 c = toVec4(l->color);
            // u runs over the whole line by point index, not by length: three points give 0 to
            // 0.5, then 0.5 to 1. The Trail shape multiplies alpha by u, so the first point is the
            // faded tail and the last the bright head. At least two points are certain here, so n
            // - 1 is not zero.
            float u0 = static_cast<float>(i) / static_cast<float>(n - 1);
            float u1 = static_cast<float>(i + 1) / static_cast<float>(n - 1);
            float k = static_cast<float>(EffectShape::Trail);
            EffectVertex v0{a - sa, {u0, 0}, c, k}, v1{b - sb, {u1, 0}, c, k};
            EffectVertex v2{b + sb, {u1, 1}, c, k}, v3{a + sa, {u0, 1}, c, k};
            out.insert(out.end(), {v0, v1, v2, v0, v2, v3});
        }
    }
}

// Particles of every particle system (a share of them on lower quality levels).
// The quality level's share is applied where particles are emitted.
// Sparks are streaks along their flight, as long as the way they go in a
// thirtieth of a second, and add light; everything else faces the camera.
// Far ones are drawn at least kMinParticlePixels across, so a puff of dust
// 300 m off still shows from the post without the scope.
void collectParticles(Scene& s, unsigned mask, Vec3 camPos, Vec3 camForward, Vec3 camRight, Vec3 camUp,
                      float pixelsPerMetre, std::vector<EffectVertex>& out, std::vector<EffectVertex>& add) {
    for (ParticleSystem* ps : s.findComponents<ParticleSystem>()) {
        if (!ps->enabled() || !visible(mask, ps->object().layer) || ps->particles().empty()) continue;
        bool local = ps->simulationSpace == ParticleSystem::Space::Local;
        const Mat4& m = ps->transform().localToWorld();
        EffectShape shape = effectShapeFor(ps->sprite);
        std::vector<EffectVertex>& into = additive(shape) ? add : out;
        for (const Particle& p : ps->particles()) {
            // Local particles are stored relative to the system's object, so they go through its
            // matrix with w = 1. The matrix moves them but p.size is used unchanged, so the
            // object's scale does not enlarge the quads.
            Vec3 at = local ? Vec3(m * Vec4(p.position, 1)) : p.position;
            float h = atLeastPixels(p.size * 0.5f, glm::dot(at - camPos, camForward), pixelsPerMetre,
                                    kMinParticlePixels);
            if (shape == EffectShape::Spark) {
                // w = 0 leaves the translation out, since a velocity is a direction and must not
                // shift with the object's position.
                Vec3 v = local ? Vec3(m * Vec4(p.velocity, 0)) : p.velocity;
                // This is a half extent, so a sixtieth on either side makes the full thirtieth: at
                // 30 m/s the streak reaches 0.5 m each way and is 1 m long.
                Vec3 along = v * (1.f / 60);
                Vec3 side = glm::cross(v, camPos - at);
                // A spark that hardly moves, or flies straight at or away from the camera, has no
                // usable streak direction and falls through to the camera-facing quad below. Slow
                // ones are stretched to h, so the streak is not shorter than the minimum size.
                if (glm::length(along) > 1e-4f && glm::length(side) > 1e-6f) {
                    if (glm::length(along) < h) along = glm::normalize(along) * h;
                    appendEffectQuad(into, at, along, glm::normalize(side) * (h * 0.3f), toVec4(p.color),
                                     shape);
                    continue;
                }
            }
            appendEffectQuad(into, at, camRight * h, camUp * h, toVec4(p.color), shape);
        }
    }
}

}  // namespace

void SceneRenderer::drawEffects(Scene& scene, const View& v, const RenderQuality& q) {
    // This is a static shared by the particle systems, so the latest view drawn decides the share.
    ParticleSystem::qualityScale = q.particleFraction;
    // Pixels a metre spans at 1 m in the picture being drawn (the camera's viewport).
    GLint port[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, port);
    // For a perspective projection, proj[1][1] is the cotangent of half the vertical field of
    // view. At 60 degrees and 1080 pixels high that is 1.732 * 0.5 * 1080, about 935. The viewport
    // must already be set for this view when it is read.
    const float pixelsPerMetre = v.proj[1][1] * 0.5f * static_cast<float>(port[3]);
    std::vector<EffectVertex> blend, add;
    for (Scene* s : *v.scenes) {
        collectSprites(*s, v.mask, v.right, v.up, blend, add);
        collectLines(*s, v.mask, v.position, v.forward, pixelsPerMetre, blend);
        collectParticles(*s, v.mask, v.position, v.forward, v.right, v.up, pixelsPerMetre, blend, add);
    }
    // The count is added to, not set, so several views in a frame sum up. It counts before the
    // early return, which leaves the GL state untouched when there is nothing to draw.
    stats_.effectQuads += static_cast<int>((blend.size() + add.size()) / 6);
    if (blend.empty() && add.empty()) return;
    const Environment* env = scene.findSystem<Environment>();
    sprite_.use();
    sprite_.set("uViewProj", v.viewProj);
    sprite_.set("uCamPos", v.position);
    sprite_.set("uFogColor", env ? Vec3(toVec4(env->fogColor)) : Vec3(0.74f, 0.8f, 0.88f));
    // Three cases: an environment with fog gives its own density, one with fog off gives 0, which
    // makes the shader skip fog, and no environment at all falls back to a light haze of 0.006.
    sprite_.set("uFogDensity", env && env->fog ? env->fogDensity : (env ? 0.f : 0.006f));
    glEnable(GL_DEPTH_TEST);
    // Depth is tested but not written, so solid geometry hides effects while overlapping effects
    // do not cut holes in one another.
    glDepthMask(GL_FALSE);
    // Quads in their object's own plane and ribbons can show either side to the camera, so culling
    // would drop some of them.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBindVertexArray(spriteVao_);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
    auto drawBatch = [&](const std::vector<EffectVertex>& verts) {
        if (verts.empty()) return;
        // Both batches use the same buffer and this call replaces its contents, so a batch has to
        // be drawn before the next is uploaded.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(EffectVertex)),
                     verts.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size()));
    };
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    drawBatch(blend);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    drawBatch(add);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    // Depth writes must come back on: the mask also governs glClear, so leaving it off would keep
    // the next depth clear from working.
    glDepthMask(GL_TRUE);
}

}  // namespace engine::render
