// The renderer's life: its shaders built, its GL objects made and freed.
#include "engine/render/SceneRenderer_local.h"

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/EffectsDraw.h"
#include "engine/render/SurfaceTextures.h"

namespace engine::render {
using namespace detail;

// Makes no GL objects; the names held here stay zero until init, which needs a current GL context.
SceneRenderer::SceneRenderer() = default;

// Resetting the struct clears the names and lets go of the shared mesh data, so a second drop does
// nothing: GL ignores the name zero. The coarse and medium pointers are not followed, as those
// meshes are not owned here.
void SceneRenderer::drop(GpuMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
    m = GpuMesh{};
}

// The GL context must still be current. This also works after an init that stopped early, because
// names never generated are zero and deleting them has no effect.
SceneRenderer::~SceneRenderer() {
    for (auto& [k, m] : shapes_) drop(m);
    for (auto& [k, m] : coarseShapes_) drop(m);
    for (auto& [k, m] : mediumShapes_) drop(m);
    for (auto& [k, m] : named_) drop(m);
    for (auto& [k, b] : batches_) drop(b.gpu);
    for (MoverMesh& m : movers_) drop(m.gpu);
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteVertexArrays(1, &skyVao_);
    glDeleteBuffers(1, &skyIbo_);
    glDeleteVertexArrays(1, &spriteVao_);
    glDeleteBuffers(1, &spriteVbo_);
    for (KeptMap* map : {&shadow_, &settled_}) {
        glDeleteFramebuffers(1, &map->fbo);
        glDeleteTextures(1, &map->tex);
    }
    glDeleteTextures(1, &surfaceTex_);
}

namespace {

// The lit shaders share the function that lays a surface's texture on it.
std::string withSurfaceUv(std::string source) {
    const std::string_view mark = "SURFACE_UV";
    size_t at = source.find(mark);
    // Replaces the first mark only; a source without one comes back unchanged.
    if (at != std::string::npos) source.replace(at, mark.size(), kSurfaceUv);
    return source;
}

}  // namespace

// Shaders are built before any buffer, vertex array or texture is made here, so a failed build
// returns with none of those to undo. `error` is handed to each build.
bool SceneRenderer::init(std::string* error) {
    // One program per shadow mode, so the mode is settled when compiling instead of branching per
    // pixel; the index is the SHADOWS value.
    for (int i = 0; i < 3; ++i) {
        std::string fs = "#define SHADOWS " + std::to_string(i) + "\n" + withSurfaceUv(kLitFs);
        if (!lit_[i].build("lit", kLitVs, fs, error)) return false;
    }
    if (!vertexLit_.build("vertex-lit", withSurfaceUv(kVertexLitVs), kVertexLitFs, error)) return false;
    if (!depth_.build("shadow", kDepthVs, kDepthFs, error)) return false;
    if (!tube_.build("tube", kTubeVs, kDepthFs, error)) return false;
    if (!copyDepth_.build("depth copy", kCopyDepthVs, kCopyDepthFs, error)) return false;
    for (int sun = 0; sun < 2; ++sun) {
        std::string pass = "#define SUN_PASS " + std::to_string(sun) + "\n";
        // Both stages get the same define, so the vertex and fragment halves agree on the pass.
        if (!sky_[sun].build(sun ? "sun" : "sky", pass + kSkyVs, pass + kSkyFs, error)) return false;
    }
    if (!sprite_.build("sprite", kSpriteVs, kSpriteFs, error)) return false;
    glGenVertexArrays(1, &emptyVao_);
    makeSkyGrid();
    glGenVertexArrays(1, &spriteVao_);
    glGenBuffers(1, &spriteVbo_);
    // The vertex array and its buffer are bound before the layout is set, because GL attribute
    // pointers record whichever of each is bound at that moment.
    glBindVertexArray(spriteVao_);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
    setupEffectVertexLayout();
    glBindVertexArray(0);
    uploadSurfaces();
    return true;
}

// Builds indices only, two triangles per cell. No vertex data is stored, so the sky's shader has
// just the vertex number to place a corner by.
void SceneRenderer::makeSkyGrid() {
    std::vector<uint32_t> corners;
    corners.reserve(static_cast<size_t>(kSkyColumns) * kSkyRows * 6);
    const uint32_t across = kSkyColumns + 1;
    for (uint32_t row = 0; row < kSkyRows; ++row)
        for (uint32_t col = 0; col < kSkyColumns; ++col) {
            // Corners are numbered row by row, with one more per row than there are cells. With 4
            // columns `across` would be 5, and the cell at row 1, column 2 would get a = 7, b = 8,
            // c = 13, d = 12.
            uint32_t a = row * across + col, b = a + 1, c = a + across + 1, d = a + across;
            corners.insert(corners.end(), {a, b, c, a, c, d});
        }
    glGenVertexArrays(1, &skyVao_);
    glGenBuffers(1, &skyIbo_);
    glBindVertexArray(skyVao_);
    // The index buffer's binding belongs to the vertex array, so it has to be bound while skyVao_
    // is, and must not be unbound before it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, skyIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size() * sizeof(uint32_t)),
                 corners.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
}

void SceneRenderer::uploadSurfaces() {
    const SurfaceImages& img = surfaceImages();
    glGenTextures(1, &surfaceTex_);
    glBindTexture(GL_TEXTURE_2D_ARRAY, surfaceTex_);
    // Each surface is a layer, not a tile in one big image, so filtering and repeating never bleed
    // into a neighbour. The pixels must hold size * size * layers * 4 bytes.
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, img.size, img.size, img.layers, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, img.rgba.data());
    // Has to follow the upload, since the smaller levels are computed from level 0.
    glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
    // The nearest mip-map, filtered within it: a town far off stays calm
    // without the cost of blending two levels on every pixel.
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Coordinates beyond 0 to 1 tile the surface.
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
}

}  // namespace engine::render
