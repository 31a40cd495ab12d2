// One frame: every camera by depth, its meshes near to far, the sky behind
// them and the see-through meshes over it.
#include "engine/render/SceneRenderer_local.h"

#include <functional>

#include "engine/render/SurfaceTextures.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine::render {
using namespace detail;

void SceneRenderer::draw(const std::vector<Scene*>& scenes, Vec2 size, const RenderQuality& q, Vec4 shown,
                         Vec3 glass, const std::function<void()>& beforeTarget) {
    if (shown.z <= 0 || shown.w <= 0) shown = Vec4(0, 0, size.x, size.y);
    glass_ = glass;
    stats_ = {};
    detailOn_ = q.detail;
    mergeMovers_ = q.mergeMovers;
    gather(scenes);
    std::vector<std::pair<Scene*, Camera*>> cams;
    for (Scene* s : scenes)
        for (Camera* c : s->findComponents<Camera>())
            if (c->enabled()) cams.push_back({s, c});
    std::stable_sort(cams.begin(), cams.end(),
                     [](auto& a, auto& b) { return a.second->depth < b.second->depth; });

    // The window is cleared after the first camera's shadows: a clear first
    // would be a pass of the rasteriser over the window on its own, before
    // the shadows' pass and the camera's.
    if (cams.empty()) {
        if (beforeTarget) beforeTarget();
        clearWindow(size);
    }
    for (size_t i = 0; i < cams.size(); ++i)
        drawCamera(scenes, *cams[i].first, *cams[i].second, size, q, shown, i == 0, beforeTarget);
}

void SceneRenderer::clearWindow(Vec2 size) {
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y));
    glClearColor(0.05f, 0.05f, 0.06f, 1);  // nothing renders where no camera looks
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void SceneRenderer::drawCamera(const std::vector<Scene*>& scenes, Scene& scene, Camera& cam, Vec2 size,
                               const RenderQuality& q, Vec4 shown, bool first,
                               const std::function<void()>& beforeTarget) {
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
    v.pixelsPerMetre = v.proj[1][1] * static_cast<float>(ph) * 0.5f;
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
    bool mapDrawn = shadowsOn_ && drawShadows(scene, v, q);
    // Only where the picture will be seen (the lens of a scope, say): the
    // drawing is clipped, after the whole-view clear, to that part of the
    // view, and the meshes are culled to it, so that those beside the lens
    // are not set up for nothing.
    int sx = std::max(px, static_cast<int>(shown.x)), sy = std::max(py, static_cast<int>(shown.y));
    int sx1 = std::min(px + pw, static_cast<int>(std::ceil(shown.x + shown.z))),
        sy1 = std::min(py + ph, static_cast<int>(std::ceil(shown.y + shown.w)));
    bool clipped = sx > px || sy > py || sx1 < px + pw || sy1 < py + ph;
    if (clipped && sx1 > sx && sy1 > sy) {
        auto ndc = [](int at, int from, int across) {
            return static_cast<float>(at - from) / static_cast<float>(across) * 2.f - 1.f;
        };
        v.planes = partPlanes(v.viewProj, Vec2(ndc(sx, px, pw), ndc(sy, py, ph)),
                              Vec2(ndc(sx1, px, pw), ndc(sy1, py, ph)));
    }
    // The camera's meshes are listed (and its movers merged) while the
    // rasteriser draws the map. The first lit draw would wait for the map
    // to be done: waiting here instead, before the window's clear, keeps
    // that clear in the camera's own pass, not in one of its own. The last
    // frame, still in the window, is shown then (`beforeTarget`): the
    // rasteriser has finished it with the map.
    DrawList list = listDraws(v, false);
    if (mapDrawn) glFinish();
    if (first) {
        if (beforeTarget) beforeTarget();
        clearWindow(size);
    }

    glViewport(px, py, pw, ph);
    // A scissored clear is slow on a software rasteriser: only cameras that
    // cover part of the screen use one.
    bool partial = px > 0 || py > 0 || pw < static_cast<int>(size.x) || ph < static_cast<int>(size.y);
    glScissor(px, py, pw, ph);
    if (partial) glEnable(GL_SCISSOR_TEST);
    if (cam.clearDepthOnly || cam.sky) {
        // The first camera over the whole window finds its depth cleared.
        if (!first || partial) glClear(GL_DEPTH_BUFFER_BIT);
    } else {
        glClearColor(cam.background.r, cam.background.g, cam.background.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // The sky goes behind the opaque meshes, so only its uncovered pixels are
    // shaded, and before the see-through ones, which blend over it.
    bool sky = !cam.clearDepthOnly && cam.sky;
    if (clipped) {
        glScissor(sx, sy, std::max(0, sx1 - sx), std::max(0, sy1 - sy));
        glEnable(GL_SCISSOR_TEST);
    }
    if (glass_.z > 0) maskOutsideGlass(size);
    submitDraws(scene, v, false, list, q.handOverNearHalf, [&] {
        if (sky) drawSky(scene, v);
    });
    drawEffects(scene, v, q);
    glDisable(GL_SCISSOR_TEST);
}

void SceneRenderer::maskOutsideGlass(Vec2 size) {
    GLint port[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, port);
    glViewport(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y));
    tube_.use();
    tube_.set("uSize", size);
    tube_.set("uGlass", glass_);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 32 * 6);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    glViewport(port[0], port[1], port[2], port[3]);
}

void SceneRenderer::drawSky(Scene& scene, const View& v) {
    const Environment& env = environmentOf(scene);
    const Mat4 toWorld = glm::inverse(v.viewProj);
    auto setUp = [&](ShaderProgram& p) {
        p.use();
        p.set("uInvViewProj", toWorld);
        p.set("uCamPos", v.position);
        p.set("uZenith", Vec3(toVec4(env.skyZenith)));
        p.set("uHorizon", Vec3(toVec4(env.skyHorizon)));
        p.set("uGround", Vec3(toVec4(env.ground)));
        p.set("uSunDir", v.sunDir);
        p.set("uSunColor", v.sunColor);
        p.set("uFogColor", env.fog ? Vec3(toVec4(env.fogColor)) : Vec3(toVec4(env.skyHorizon)));
        p.set("uClouds", std::clamp(env.clouds, 0.f, 1.f));
    };
    setUp(sky_[0]);
    sky_[0].set("uColumns", kSkyColumns);
    sky_[0].set("uRows", kSkyRows);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glBindVertexArray(skyVao_);
    glDrawElements(GL_TRIANGLES, kSkyColumns * kSkyRows * 6, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(emptyVao_);
    // The sun's disc: where pow(cos, 900) still shows, about 6 degrees across.
    Vec4 c = v.viewProj * Vec4(v.position + v.sunDir * 100.f, 1);
    if (c.w > 0) {
        constexpr float kDiscRadians = 0.105f;
        float tanHalfY = 1.f / v.proj[1][1], tanHalfX = 1.f / v.proj[0][0];
        float half = std::tan(kDiscRadians);
        Vec2 centre = Vec2(c) / c.w, size(half / tanHalfX, half / tanHalfY);
        if (std::abs(centre.x) < 1 + size.x && std::abs(centre.y) < 1 + size.y) {
            setUp(sky_[1]);
            sky_[1].set("uSunRect", Vec4(centre, size));
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE, GL_ONE);
            glDrawArrays(GL_TRIANGLES, 0, 6);
            glDisable(GL_BLEND);
        }
    }
    glDepthMask(GL_TRUE);
}

SceneRenderer::DrawList SceneRenderer::listDraws(const View& v, bool shadowPass) {
    DrawList list;
    std::vector<DrawList::Entry>& opaque = list.opaque;
    std::vector<DrawList::Entry>& transparent = list.transparent;
    opaque.reserve(items_.size());
    for (const Item& it : items_) {
        if (!layerVisible(v.mask, it.layer)) continue;
        if (shadowPass && (!it.castShadows || it.unlit)) continue;
        if (shadowPass && v.casters != View::Casters::All &&
            it.placed != (v.casters == View::Casters::Settled))
            continue;
        if (outsideOf(v.planes, it.center, it.radius)) {
            stats_.culled++;
            continue;
        }
        float alpha = it.color.a;
        if (alpha <= 0.001f) continue;
        float distance = glm::length(it.center - v.position);
        const GpuMesh* mesh = it.mesh;
        if (!it.placed) {
            // How big it is on the screen (in the shadow map), by the zoom.
            float pixels = pixelRadius(it.radius, distance, v);
            if (pixels < kTinyPixels) {
                stats_.tiny++;
                continue;
            }
            // In the shadow map too: a limb there is a couple of texels
            // across, and its shadow is the same drawn with eight slices.
            const GpuMesh* fewer = pixels < kCoarsePixels   ? mesh->coarse
                                   : pixels < kMediumPixels ? mesh->medium
                                                            : nullptr;
            if (fewer) {
                mesh = fewer;
                if (!shadowPass) stats_.coarse++;
            }
        }
        if (alpha < 0.999f && !shadowPass) {
            transparent.push_back({&it, mesh, distance, 0, 0, mesh->count, it.members});
            continue;
        }
        // Seen from the sun in the shadow pass, from the camera otherwise;
        // the ground after everything that stands on it.
        float near = shadowPass ? -glm::dot(it.center, v.sunDir) : distance;
        DrawList::Entry e{&it, mesh, it.ground ? INFINITY : near - it.radius, 0, 0, mesh->count, it.members};
        if (!mesh->parts.empty() && !listPartsInView(v, *mesh, list, e)) continue;
        opaque.push_back(e);
    }
    if (mergeMovers_) {
        // The opaque meshes drawn on their own (the people's moving parts,
        // a hundred and more) are put in the world on the CPU into one mesh
        // per lighting (one in the shadow pass) and drawn first: the same vertices in one draw, where
        // each draw costs the software rasteriser's one thread its set-up.
        for (MoverMesh& m : movers_) {
            m.data.vertices.clear();
            m.data.indices.clear();
            m.item = Item{};
            m.item.placed = true;
        }
        auto kept = opaque.begin();
        for (auto& o : opaque) {
            const Item& it = *o.item;
            if (it.placed || !o.mesh->data) {
                *kept++ = o;
                continue;
            }
            MoverMesh& m = movers_[it.unlit ? 1 : 0];
            appendPlaced(m.data, *o.mesh->data, it.model, Vec3(it.color), it.surface);
            m.item.members++;
        }
        opaque.erase(kept, opaque.end());
        for (int unlit = 0; unlit < 2; ++unlit) {
            MoverMesh& m = movers_[unlit];
            if (m.data.indices.empty()) continue;
            m.item.members--;  // counted from the default of one
            m.item.unlit = unlit == 1;
            uploadInto(m.gpu, m.data);
            opaque.push_back({&m.item, &m.gpu, -INFINITY, 0, 0, m.gpu.count, m.item.members});
        }
    }
    // Near to far, so that the software rasteriser skips hidden fragments early.
    std::sort(opaque.begin(), opaque.end(), [](auto& a, auto& b) { return a.distance < b.distance; });
    std::sort(transparent.begin(), transparent.end(),
              [](auto& a, auto& b) { return a.distance > b.distance; });
    return list;
}

bool SceneRenderer::listPartsInView(const View& v, const GpuMesh& batch, DrawList& list, DrawList::Entry& e) {
    // A batch is a square of the town: through a scope, or at the edge of
    // the view, much of it is out of sight. Its members in view are drawn
    // as runs of indices, neighbours in a run joined.
    int firstRun = static_cast<int>(list.runCounts.size()), inView = 0;
    GLsizei count = 0, runEnd = -1;
    for (const GpuMesh::Part& part : batch.parts) {
        if (outsideOf(v.planes, part.center, part.radius)) continue;
        ++inView;
        count += part.count;
        if (part.first == runEnd) {
            list.runCounts.back() += part.count;
        } else {
            list.runCounts.push_back(part.count);
            list.runStarts.push_back(
                reinterpret_cast<const void*>(static_cast<uintptr_t>(part.first) * sizeof(uint32_t)));
        }
        runEnd = part.first + part.count;
    }
    int runs = static_cast<int>(list.runCounts.size()) - firstRun;
    if (inView == 0) {
        stats_.culled += static_cast<int>(batch.parts.size());
        return false;
    }
    // Drawn in runs, a batch costs the driver more per triangle: most of it
    // in view, it is drawn whole, in one plain draw.
    if (count * 4 >= batch.count * 3) {
        list.runCounts.resize(static_cast<size_t>(firstRun));
        list.runStarts.resize(static_cast<size_t>(firstRun));
        return true;
    }
    stats_.culled += static_cast<int>(batch.parts.size()) - inView;
    e.firstRun = firstRun;
    e.runs = runs;
    e.count = count;
    e.members = inView;
    return true;
}

void SceneRenderer::drawMeshes(Scene& scene, const View& v, bool shadowPass,
                               const std::function<void()>& beforeTransparent) {
    submitDraws(scene, v, shadowPass, listDraws(v, shadowPass), false, beforeTransparent);
}

void SceneRenderer::submitDraws(Scene& scene, const View& v, bool shadowPass, const DrawList& list,
                                bool handOverNearHalf, const std::function<void()>& beforeTransparent) {
    ShaderProgram& p = shadowPass        ? depth_
                       : vertexLighting_ ? vertexLit_
                                         : lit_[!shadowsOn_    ? 0
                                                : softShadows_ ? 2
                                                               : 1];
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
        p.set("uSurfaces", 1);
        p.set("uTexScale", 1.f / kSurfaceTileMetres);
        p.set("uZenith", Vec3(toVec4(env.skyZenith)));
        p.set("uHorizon", Vec3(toVec4(env.skyHorizon)));
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D_ARRAY, surfaceTex_);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, shadowsOn_ ? shadow_.tex : 0);
    }
    // Uniforms only change between draws that need it: merged batches share
    // one identity placement and a white material.
    const Item* last = nullptr;
    auto submit = [&](const DrawList::Entry& e) {
        const Item& it = *e.item;
        const GpuMesh& mesh = *e.mesh;
        bool sameModel = last && last->placed && it.placed;
        if (!sameModel) {
            p.set("uModel", it.model);
            if (!shadowPass)
                p.set("uNormalMat", it.placed ? Mat4(1) : glm::transpose(glm::inverse(it.model)));
        }
        if (!shadowPass && (!last || last->color != it.color || last->unlit != it.unlit)) {
            p.set("uColor", it.color);
            p.set("uUnlit", it.unlit ? 1 : 0);
        }
        if (!shadowPass && (!last || last->surface != it.surface))
            p.set("uSurface", static_cast<float>(surfaceLayer(it.surface)));
        glFrontFace(!it.placed && glm::determinant(glm::mat3(it.model)) < 0 ? GL_CCW : GL_CW);
        glBindVertexArray(mesh.vao);
        if (e.runs > 0)
            glMultiDrawElements(GL_TRIANGLES, &list.runCounts[static_cast<size_t>(e.firstRun)],
                                GL_UNSIGNED_INT, &list.runStarts[static_cast<size_t>(e.firstRun)], e.runs);
        else
            glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr);
        stats_.meshes += e.members;
        stats_.drawCalls++;
        stats_.triangles += e.count / 3;
        if (shadowPass) {
            stats_.shadowDrawCalls++;
            stats_.shadowTriangles += e.count / 3;
        }
        last = &it;
    };
    // The near half handed to the rasteriser as soon as it is set up: its
    // threads draw it while this one sets up the far half, instead of
    // waiting for the whole pass at the end of the frame.
    long triangles = 0, submitted = 0;
    if (handOverNearHalf)
        for (const auto& o : list.opaque) triangles += o.count;
    for (const auto& o : list.opaque) {
        bool beforeHalf = submitted * 2 < triangles;
        submit(o);
        submitted += o.count;
        if (beforeHalf && submitted * 2 >= triangles) glFlush();
    }
    if (beforeTransparent) {
        beforeTransparent();
        p.use();
        glEnable(GL_CULL_FACE);
        last = nullptr;
    }
    if (!list.transparent.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (const auto& t : list.transparent) submit(t);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glFrontFace(GL_CW);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
}

}  // namespace engine::render
