#pragma once
// Draws the 3D world of the live scenes: every enabled camera by depth, each
// with its viewport, field of view, clip planes, culling mask and clearing;
// meshes lit by the scene's sun with shadow mapping, fog and a sky gradient;
// camera-facing sprites, line trails and particles.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Gl.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Quality.h"

namespace engine {
class Scene;
class Camera;
}  // namespace engine

namespace engine::render {

// What the last frame drew, summed over cameras (meshes count shadow-pass draws too).
struct DrawStats {
    int cameras = 0;
    int meshes = 0;       // draw calls of meshes
    int culled = 0;       // meshes outside a view, skipped
    int effectQuads = 0;  // sprites, trail segments and particles
};

class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    bool init(std::string* error);
    // Draws into the currently bound framebuffer of `size` pixels.
    void draw(const std::vector<Scene*>& scenes, Vec2 size, const RenderQuality& quality);
    const DrawStats& stats() const { return stats_; }

private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
        Vec3 center{0};
        float radius = 0;
    };

public:
    struct Plane {
        Vec3 n;
        float d;
    };
    // One camera's view of the world this frame.
    struct View {
        Mat4 view{1}, proj{1}, viewProj{1};
        Vec3 position{0}, forward{0, 0, 1}, right{1, 0, 0}, up{0, 1, 0};
        unsigned mask = ~0u;  // layers drawn
        std::array<Plane, 6> planes{};
        Vec3 sunDir{0, 1, 0};  // towards the sun
        Vec3 sunColor{1};
        const std::vector<Scene*>* scenes = nullptr;
    };

private:
    const GpuMesh* meshFor(const class MeshRenderer& r);
    GpuMesh upload(const MeshData& data);
    void drawCamera(const std::vector<Scene*>& scenes, Scene& scene, Camera& cam, Vec2 size,
                    const RenderQuality& q);
    void drawShadows(Scene& scene, const View& view, const RenderQuality& q);
    void drawSky(Scene& scene, const View& view);
    // Opaque meshes near to far, then `beforeTransparent` (the sky), then the
    // see-through ones far to near.
    void drawMeshes(Scene& scene, const View& view, bool shadowPass,
                    const std::function<void()>& beforeTransparent = {});
    void drawEffects(Scene& scene, const View& view, const RenderQuality& q);
    void ensureShadowMap(int size);

    ShaderProgram lit_, depth_, sky_, sprite_;
    std::map<int, GpuMesh> shapes_;
    std::map<std::string, GpuMesh, std::less<>> named_;
    GLuint emptyVao_ = 0;
    GLuint spriteVao_ = 0, spriteVbo_ = 0;
    GLuint shadowFbo_ = 0, shadowTex_ = 0;
    int shadowSize_ = 0;
    Mat4 lightViewProj_{1};
    bool shadowsOn_ = false;
    bool softShadows_ = true;
    DrawStats stats_;
};

}  // namespace engine::render
