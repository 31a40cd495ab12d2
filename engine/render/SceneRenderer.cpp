// The renderer's life: its shaders built, its GL objects made and freed.
#include "engine/render/SceneRenderer_local.h"

#include "engine/render/EffectsDraw.h"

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

}  // namespace engine::render
