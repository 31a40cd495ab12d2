// The sun's shadow map: its texture, and the pass that draws it when the
// light's view or its casters changed.
#include "engine/render/SceneRenderer_local.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine::render {
using namespace detail;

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

}  // namespace engine::render
