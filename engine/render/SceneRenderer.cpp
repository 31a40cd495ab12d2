// The renderer's life: its shaders built, its GL objects made and freed.
#include "engine/render/SceneRenderer_local.h"

#include <string>
#include <string_view>

#include "engine/render/EffectsDraw.h"
#include "engine/render/SurfaceTextures.h"

namespace engine::render {
using namespace detail;

SceneRenderer::SceneRenderer() = default;

void SceneRenderer::drop(GpuMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
    m = GpuMesh{};
}

SceneRenderer::~SceneRenderer() {
    for (auto& [k, m] : shapes_) drop(m);
    for (auto& [k, m] : coarseShapes_) drop(m);
    for (auto& [k, m] : named_) drop(m);
    for (auto& [k, b] : batches_) drop(b.gpu);
    for (MoverMesh& m : movers_) drop(m.gpu);
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteVertexArrays(1, &spriteVao_);
    glDeleteBuffers(1, &spriteVbo_);
    glDeleteFramebuffers(1, &shadowFbo_);
    glDeleteTextures(1, &shadowTex_);
    glDeleteTextures(1, &surfaceTex_);
}

namespace {

// The lit shaders share the function that lays a surface's texture on it.
std::string withSurfaceUv(std::string source) {
    const std::string_view mark = "SURFACE_UV";
    size_t at = source.find(mark);
    if (at != std::string::npos) source.replace(at, mark.size(), kSurfaceUv);
    return source;
}

}  // namespace

bool SceneRenderer::init(std::string* error) {
    for (int i = 0; i < 3; ++i) {
        std::string fs = "#define SHADOWS " + std::to_string(i) + "\n" + withSurfaceUv(kLitFs);
        if (!lit_[i].build("lit", kLitVs, fs, error)) return false;
    }
    if (!vertexLit_.build("vertex-lit", withSurfaceUv(kVertexLitVs), kVertexLitFs, error)) return false;
    if (!depth_.build("shadow", kDepthVs, kDepthFs, error)) return false;
    for (int sun = 0; sun < 2; ++sun) {
        std::string pass = "#define SUN_PASS " + std::to_string(sun) + "\n";
        if (!sky_[sun].build(sun ? "sun" : "sky", pass + kSkyVs, pass + kSkyFs, error)) return false;
    }
    if (!sprite_.build("sprite", kSpriteVs, kSpriteFs, error)) return false;
    glGenVertexArrays(1, &emptyVao_);
    glGenVertexArrays(1, &spriteVao_);
    glGenBuffers(1, &spriteVbo_);
    glBindVertexArray(spriteVao_);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
    setupEffectVertexLayout();
    glBindVertexArray(0);
    uploadSurfaces();
    return true;
}

void SceneRenderer::uploadSurfaces() {
    const SurfaceImages& img = surfaceImages();
    glGenTextures(1, &surfaceTex_);
    glBindTexture(GL_TEXTURE_2D_ARRAY, surfaceTex_);
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, img.size, img.size, img.layers, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, img.rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
    // The nearest mip-map, filtered within it: a town far off stays calm
    // without the cost of blending two levels on every pixel.
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
}

}  // namespace engine::render
