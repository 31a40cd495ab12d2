// The sun's shadow map: its texture, kept from frame to frame, and the pass
// that draws it again, whole when the light's view changed, in patches
// round the casters that moved otherwise.
#include "engine/render/SceneRenderer_local.h"

#include <glm/gtc/matrix_transform.hpp>
#include <iterator>
#include <optional>

namespace engine::render {
using namespace detail;

void SceneRenderer::ensureShadowMap(int size) {
    if (size == shadowSize_) return;
    for (KeptMap* map : {&shadow_, &settled_}) {
        map->known = false;  // a new texture holds nothing yet
        if (!map->fbo) {
            glGenFramebuffers(1, &map->fbo);
            glGenTextures(1, &map->tex);
        }
        glBindTexture(GL_TEXTURE_2D, map->tex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // The merged map is only copied from (as depths, by texelFetch).
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE,
                        map == &shadow_ ? GL_COMPARE_REF_TO_TEXTURE : GL_NONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        GLint prev = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &prev);
        glBindFramebuffer(GL_FRAMEBUFFER, map->fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map->tex, 0);
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(prev));
    }
    shadowSize_ = size;
}

bool SceneRenderer::drawShadows(Scene& scene, const View& v, const RenderQuality& q) {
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
    lightViewInfo.orthographic = true;
    lightViewInfo.pixelsPerMetre = static_cast<float>(q.shadowMapSize) / (2 * radius);

    // The map is kept while the light's view stays. Casters that moved (the
    // people, mostly) are drawn again only in the patches of the map round
    // where they were and are now: a few small squares instead of the whole
    // town at 2048 texels a side. When much of the map changed it is drawn
    // whole. Either way a shadow is where its caster is in this frame: one
    // a frame behind shows on a walker's own legs.
    //
    // A second map holds the merged batches alone, kept the same way. A
    // patch starts as a copy of its texels there, so only the casters drawn
    // on their own are drawn into it: a walker crossing a square no longer
    // sends the square's whole batch through the rasteriser every frame.
    std::vector<ShadowCaster> now = shadowCasters(lightViewInfo, q.shadowMapSize);
    if (q.redrawShadowsEveryFrame) {
        // The plain way, as a reference: every caster, straight into the map.
        drawShadowPass(scene, lightViewInfo, q.shadowMapSize, &shadow_, nullptr, View::Casters::All);
        stats_.shadowRedrawn = true;
        shadow_.keep(lightViewProj_, std::move(now));
        return true;
    }
    std::vector<ShadowCaster> settledNow;
    std::copy_if(now.begin(), now.end(), std::back_inserter(settledNow),
                 [](const ShadowCaster& c) { return c.settled; });
    auto patchesOf = [&](const KeptMap& map, const std::vector<ShadowCaster>& casters) {
        std::optional<std::vector<TexelRect>> out;
        if (map.known && map.light == lightViewProj_)
            out = shadowPatches(map.drawn, casters, q.shadowMapSize);
        return out;
    };
    std::optional<std::vector<TexelRect>> patches = patchesOf(shadow_, now);
    if (patches && patches->empty()) {
        stats_.shadowReused = true;
        return false;
    }
    std::optional<std::vector<TexelRect>> settledPatches = patchesOf(settled_, settledNow);
    if (!settledPatches || !settledPatches->empty())
        drawShadowPass(scene, lightViewInfo, q.shadowMapSize, &settled_,
                       settledPatches ? &*settledPatches : nullptr, View::Casters::Settled);
    settled_.keep(lightViewProj_, std::move(settledNow));
    drawShadowPass(scene, lightViewInfo, q.shadowMapSize, &shadow_, patches ? &*patches : nullptr,
                   View::Casters::Moving);
    stats_.shadowRedrawn = !patches;
    stats_.shadowPatches = patches ? static_cast<int>(patches->size()) : 0;
    shadow_.keep(lightViewProj_, std::move(now));
    return true;
}

std::vector<SceneRenderer::ShadowCaster> SceneRenderer::shadowCasters(const View& light, int mapSize) const {
    std::vector<ShadowCaster> out;
    out.reserve(items_.size());
    const float size = static_cast<float>(mapSize);
    for (const Item& it : items_) {
        // What the shadow pass draws (drawMeshes), no more.
        if (!it.castShadows || it.unlit || it.color.a <= 0.001f) continue;
        if (outsideOf(light.planes, it.center, it.radius)) continue;
        if (!it.placed && pixelRadius(it.radius, 0, light) < kTinyPixels) continue;
        uint64_t key = 1469598103934665603ull;
        auto mix = [&](const void* data, size_t n) {
            const unsigned char* b = static_cast<const unsigned char*>(data);
            for (size_t i = 0; i < n; ++i) key = (key ^ b[i]) * 1099511628211ull;
        };
        mix(&it.mesh, sizeof it.mesh);
        // A rebuilt batch may get its old buffer names back: its serial is new.
        mix(&it.mesh->serial, sizeof it.mesh->serial);
        mix(&it.model, sizeof it.model);
        // Its bounding sphere seen from the sun, with a texel's margin for
        // the filtered comparison and a little for the polygon offset.
        Vec4 c = lightViewProj_ * Vec4(it.center, 1);
        float r = it.radius * light.pixelsPerMetre + 2;
        float x = (c.x * 0.5f + 0.5f) * size, y = (c.y * 0.5f + 0.5f) * size;
        auto texel = [&](float t) { return static_cast<int>(std::clamp(t, 0.f, size)); };
        out.push_back({key,
                       TexelRect{texel(std::floor(x - r)), texel(std::floor(y - r)), texel(std::ceil(x + r)),
                                 texel(std::ceil(y + r))},
                       it.placed});
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::optional<std::vector<SceneRenderer::TexelRect>> SceneRenderer::shadowPatches(
    const std::vector<ShadowCaster>& drawn, const std::vector<ShadowCaster>& now, int mapSize) const {
    // Casters that are new or gone since the map was drawn (one that moved
    // is both): where they were and where they are must be drawn again.
    std::vector<ShadowCaster> changed;
    std::set_symmetric_difference(drawn.begin(), drawn.end(), now.begin(), now.end(),
                                  std::back_inserter(changed));
    constexpr size_t kMostCasters = 256;
    if (changed.size() > kMostCasters) return std::nullopt;
    std::vector<TexelRect> patches;
    for (const ShadowCaster& c : changed)
        if (c.rect.x1 > c.rect.x0 && c.rect.y1 > c.rect.y0) patches.push_back(c.rect);
    // Overlapping patches (and ones a few texels apart) become one, so that
    // no caster is drawn twice into the same texels and the pieces of one
    // person make one patch.
    constexpr int kJoin = 8;
    auto near = [](const TexelRect& a, const TexelRect& b) {
        return a.x0 <= b.x1 + kJoin && b.x0 <= a.x1 + kJoin && a.y0 <= b.y1 + kJoin && b.y0 <= a.y1 + kJoin;
    };
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i < patches.size() && !joined; ++i)
            for (size_t j = i + 1; j < patches.size(); ++j)
                if (near(patches[i], patches[j])) {
                    TexelRect& a = patches[i];
                    const TexelRect& b = patches[j];
                    a = TexelRect{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1),
                                  std::max(a.y1, b.y1)};
                    patches.erase(patches.begin() + static_cast<long>(j));
                    joined = true;
                    break;
                }
    }
    // Past a handful of patches or a quarter of the map, drawing the whole
    // map costs less than drawing the casters under each patch again.
    constexpr size_t kMostPatches = 12;
    double area = 0;
    for (const TexelRect& r : patches) area += double(r.x1 - r.x0) * double(r.y1 - r.y0);
    if (patches.size() > kMostPatches || area > 0.25 * double(mapSize) * double(mapSize)) return std::nullopt;
    return patches;
}

void SceneRenderer::drawShadowPass(Scene& scene, const View& light, int mapSize, KeptMap* map,
                                   const std::vector<TexelRect>* patches, View::Casters casters) {
    GLint prevFbo = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &prevFbo);
    // The part of the map scissored now (or all of it) starts empty, or for
    // the casters drawn on their own as a copy of the merged ones. The copy
    // is a draw: it waits in the rasteriser's queue behind the frame still
    // being drawn, which reads this map, where a blit would stop the game's
    // thread until that frame is done.
    auto startPart = [&] {
        if (casters != View::Casters::Moving) {
            glClear(GL_DEPTH_BUFFER_BIT);
            return;
        }
        copyDepth_.use();
        copyDepth_.set("uFrom", 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, settled_.tex);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDisable(GL_CULL_FACE);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_ALWAYS);
        glDepthMask(GL_TRUE);
        glBindVertexArray(emptyVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glEnable(GL_POLYGON_OFFSET_FILL);
    };
    glBindFramebuffer(GL_FRAMEBUFFER, map->fbo);
    glViewport(0, 0, mapSize, mapSize);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.f);
    View pass = light;
    pass.casters = casters;
    if (!patches) {
        glDisable(GL_SCISSOR_TEST);
        startPart();
        drawMeshes(scene, pass, true);
    } else {
        // Each patch cleared (or copied) and drawn on its own, with only the
        // casters that reach into it: the light's view cropped to the patch culls them.
        const float size = static_cast<float>(mapSize);
        for (const TexelRect& r : *patches) {
            glScissor(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
            glEnable(GL_SCISSOR_TEST);
            startPart();
            Vec2 lo = Vec2(static_cast<float>(r.x0), static_cast<float>(r.y0)) / size * 2.f - 1.f;
            Vec2 hi = Vec2(static_cast<float>(r.x1), static_cast<float>(r.y1)) / size * 2.f - 1.f;
            pass.planes = partPlanes(lightViewProj_, lo, hi);
            drawMeshes(scene, pass, true);
        }
        glDisable(GL_SCISSOR_TEST);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Handed to the rasteriser now, while the camera's meshes are listed and
    // merged: the map is then nearly drawn by the time the camera waits for
    // it. Left to the camera's pass, that wait starts with the map's pass.
    glFlush();
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(prevFbo));
}

}  // namespace engine::render
